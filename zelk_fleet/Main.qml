import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import ZelkFleet

// The app's window: the navigation stack, which follows Navigator, and the one snackbar.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Zelk Fleet"
    width: 1280
    height: 800
    minimumWidth: 900
    minimumHeight: 600
    visible: true

    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.current.colors.primary
    Material.accent: AppTheme.current.colors.primary
    Material.background: AppTheme.current.colors.surface
    Material.foreground: AppTheme.current.colors.onSurface

    StackView {
        id: stack
        objectName: "navigationStack"
        anchors.fill: parent
    }

    Connections {
        target: Navigator
        function onPageReplacedAll(page, argument) {
            stack.replace(null, page, window.pageProperties(argument), StackView.Immediate)
        }
        function onPagePushed(page, argument) {
            stack.push(page, window.pageProperties(argument))
        }
        function onPagePopped() {
            stack.pop()
        }
    }

    function pageProperties(argument) {
        return argument === undefined || argument === null ? {} : { "routeArgument": argument }
    }

    Snackbar {
        id: snackbar
    }

    Component.onCompleted: Navigator.replaceAll("/")
}
