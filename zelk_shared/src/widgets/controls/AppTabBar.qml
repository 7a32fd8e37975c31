import QtQuick
import QtQuick.Templates as T
import ZelkShared

// A row of primary tabs (AppTabButton) sharing the width, over a thin divider. The tabs are of
// equal width when each label fits in an equal share; otherwise each tab takes its own width
// and an equal part of what is left, so that a long label is not cut while a short one leaves
// room unused. Only when the labels together do not fit are they all narrowed, in proportion.
T.TabBar {
    id: control

    readonly property var colors: Theme.current.colors
    // The tabs' own widths, added up, and the widest.
    readonly property real tabsImplicitWidth: {
        let sum = 0
        for (let i = 0; i < contentChildren.length; ++i)
            sum += contentChildren[i].implicitWidth
        return sum
    }
    readonly property real widestTabImplicitWidth: {
        let widest = 0
        for (let i = 0; i < contentChildren.length; ++i)
            widest = Math.max(widest, contentChildren[i].implicitWidth)
        return widest
    }

    // The width of a tab of that implicit width in this bar.
    function tabWidth(tabImplicitWidth) {
        const tabs = Math.max(1, count)
        const room = availableWidth - Math.max(0, count - 1) * spacing
        if (widestTabImplicitWidth <= room / tabs)
            return room / tabs
        if (tabsImplicitWidth <= room)
            return tabImplicitWidth + (room - tabsImplicitWidth) / tabs
        return tabImplicitWidth * room / tabsImplicitWidth
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            tabsImplicitWidth + Math.max(0, count - 1) * spacing + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    spacing: 0

    contentItem: ListView {
        model: control.contentModel
        currentIndex: control.currentIndex
        spacing: control.spacing
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        interactive: false
    }

    background: Item {
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: control.colors.surfaceVariant
        }
    }
}
