/*
 * Picks a data row's background, with selection winning over hover.
 */
#include "theme/theme_data.h"

QColor ThemeData::dataRowColor(bool selected, bool hovered) const {
    if (selected)
        return dataRowSelectedColor;
    if (hovered)
        return dataRowHoveredColor;
    return {};
}
