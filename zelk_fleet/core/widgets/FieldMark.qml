// The mark of a form field whose value would give its record a completion badge: that badge's
// short text on a pill of the badge's level colours, put under the field. Without text it shows
// nothing and takes no space. The texts are the catalogue's, never the server's.
import QtQuick
import ZelkFleet

LevelBadge {
    id: root

    property string text

    count: text.length > 0 ? 1 : 0
    label: text

    Accessible.name: text
}
