import QtQuick

// A button of a secondary action that still stands out: the secondary container colour.
ButtonBase {
    containerColor: danger ? colors.errorContainer : colors.secondaryContainer
    contentColor: danger ? colors.onErrorContainer : colors.onSecondaryContainer
}
