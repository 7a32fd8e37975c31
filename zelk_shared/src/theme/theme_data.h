#pragma once
// One visual theme of the application: its colour scheme and the shapes of the controls
// that differ from the toolkit's defaults. A plain value, compared and copied freely.

#include "theme/color_scheme.h"

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

class ThemeData {
    Q_GADGET
    QML_VALUE_TYPE(themeData)
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(ColorScheme colors MEMBER colors)

    Q_PROPERTY(int cardElevation MEMBER cardElevation)
    Q_PROPERTY(qreal cardRadius MEMBER cardRadius)

    Q_PROPERTY(bool textFieldFilled MEMBER textFieldFilled)
    Q_PROPERTY(qreal textFieldBorderRadius MEMBER textFieldBorderRadius)

    Q_PROPERTY(qreal buttonHorizontalPadding MEMBER buttonHorizontalPadding)
    Q_PROPERTY(qreal buttonVerticalPadding MEMBER buttonVerticalPadding)
    Q_PROPERTY(qreal buttonRadius MEMBER buttonRadius)

    Q_PROPERTY(int titleBarElevation MEMBER titleBarElevation)
    Q_PROPERTY(bool titleBarCenterTitle MEMBER titleBarCenterTitle)

    Q_PROPERTY(QColor dataTableHeadingColor MEMBER dataTableHeadingColor)
    Q_PROPERTY(QColor dataRowSelectedColor MEMBER dataRowSelectedColor)
    Q_PROPERTY(QColor dataRowHoveredColor MEMBER dataRowHoveredColor)

public:
    bool dark = false;
    ColorScheme colors;

    int cardElevation = 0;
    qreal cardRadius = 0;

    // Filled fields with an outlined, rounded border.
    bool textFieldFilled = false;
    qreal textFieldBorderRadius = 0;

    // Raised (elevated) buttons.
    qreal buttonHorizontalPadding = 0;
    qreal buttonVerticalPadding = 0;
    qreal buttonRadius = 0;

    // Title bars (tool bars at the top of a page).
    int titleBarElevation = 0;
    bool titleBarCenterTitle = false;

    // Data tables. An invalid colour means the table's own default.
    QColor dataTableHeadingColor;
    QColor dataRowSelectedColor;
    QColor dataRowHoveredColor;

    // The background of a data row: the selected colour for a selected row, hovered or not,
    // the hovered colour for a hovered row, otherwise an invalid colour (the default).
    Q_INVOKABLE QColor dataRowColor(bool selected, bool hovered) const;

    bool operator==(const ThemeData &) const = default;
};
