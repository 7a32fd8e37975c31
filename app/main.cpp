/*
 * Starts the fleet application with its two static QML plugins.
 */
#include "app.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

int main(int argc, char *argv[]) {
    return ZelkFleetApp::run(argc, argv);
}
