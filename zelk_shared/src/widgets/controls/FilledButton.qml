import QtQuick

// The button of a view's main action: the primary colour (the error colour when danger is set,
// for the button that confirms a destructive action).
ButtonBase {
    containerColor: danger ? colors.error : colors.primary
    contentColor: danger ? colors.onError : colors.onPrimary
}
