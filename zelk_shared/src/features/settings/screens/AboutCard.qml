import QtQuick
import ZelkShared

// A card of the About page.
Card {
    padding: 24
}
