import QtQuick
import ZelkShared

// The least prominent button, such as a dialog's Cancel: the label alone.
ButtonBase {
    contentColor: danger ? colors.error : colors.primary
    horizontalPadding: 12
    leftPadding: hasIcon ? 12 : horizontalPadding
    rightPadding: hasIcon ? 16 : horizontalPadding
}
