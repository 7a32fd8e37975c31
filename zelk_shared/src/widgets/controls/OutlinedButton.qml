import QtQuick

// A button of a secondary action: no container, an outline.
ButtonBase {
    contentColor: danger ? colors.error : colors.primary
    outlineColor: danger ? colors.error : colors.outline
}
