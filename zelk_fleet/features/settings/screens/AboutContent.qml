import QtQuick
import ZelkFleet
import ZelkShared as Shared

// The app's About page (content screen index 8): the shared page filled in with the
// product's name, texts and icon. Its content screen inputs, sidebarVisible and
// showMenuAction, are those of the shared page and go to it unchanged.
Shared.AboutContent {
    // The workspace hands every content screen its navigation; the About page opens nothing.
    property var navigation: null

    strings: L10n.shared
    appName: "Zelk Fleet"
    tagline: L10n.app.appTagline
    description: L10n.app.appDescription
    // The product icon, the same as in the sidebar, in the theme's primary colour (the shared
    // page's default, like its cards' colour).
    iconSource: "qrc:/ZelkFleet/assets/icons/nav/product.svg"
    mailSubject: "Zelk Fleet"
}
