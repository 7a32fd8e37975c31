import QtQuick
import ZelkShared

// The button of a view's main action: the primary colour, or red when danger is set, for the
// button that confirms a destructive action. The dark scheme's error colour is the same pink as
// its primary, so there the red is the error container's.
ButtonBase {
    containerColor: !danger ? colors.primary : Theme.dark ? colors.errorContainer : colors.error
    contentColor: !danger ? colors.onPrimary : Theme.dark ? colors.onErrorContainer : colors.onError
}
