/*
 * Builds the light and dark ThemeData from one seed colour and keeps the one in effect in step
 * with SystemColorScheme. The constructor picks the first theme and connects darkChanged to
 * follow(), which replaces m_current and signals; for the process-wide instance, each change is
 * then passed on to the shared Theme.
 */
#include "core/theme/app_theme.h"

#include "core/theme/scheme_colors.h"
#include "core/theme/system_color_scheme.h"
#include "core/theme/theme_logging.h"
#include "theme/theme.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

namespace {

// Any alpha in rgb is replaced, not multiplied: an opacity of 0.05 gives 12.75, rounded to alpha
// 13.
QColor withOpacity(QRgb rgb, qreal opacity) {
    return QColor::fromRgba(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), qRound(opacity * 255)));
}

// What both themes share: everything but the colours.
ThemeData baseTheme(bool dark) {
    ThemeData theme;
    theme.dark = dark;
    theme.colors = SchemeColors::fromSourceColor(AppTheme::seed, dark);
    theme.cardElevation = 2;
    theme.cardRadius = 12;
    theme.textFieldFilled = true;
    theme.textFieldBorderRadius = 8;
    theme.buttonHorizontalPadding = 24;
    theme.buttonVerticalPadding = 12;
    theme.buttonRadius = 8;
    theme.titleBarElevation = 0;
    theme.titleBarCenterTitle = false;
    return theme;
}

} // namespace

AppTheme::AppTheme(SystemColorScheme *system, QObject *parent)
    : QObject(parent) {
    if (!system)
        system = new SystemColorScheme(this);
    m_current = system->isDark() ? darkTheme() : lightTheme();
    connect(system, &SystemColorScheme::darkChanged, this, &AppTheme::follow);
}

AppTheme::~AppTheme() = default;

AppTheme *AppTheme::instance() {
    // A QPointer turns null when the application object deletes the theme, so no dangling pointer
    // is returned.
    static QPointer<AppTheme> theme;
    if (!theme) {
        theme = new AppTheme(nullptr, QCoreApplication::instance());
        // The controls of both packages draw with the application's theme, and follow it.
        AppTheme *created = theme;
        // The first theme is handed over directly, because currentChanged() is emitted only for
        // later switches.
        Theme::instance()->setCurrent(created->current());
        connect(created, &AppTheme::currentChanged, Theme::instance(),
                [created] { Theme::instance()->setCurrent(created->current()); });
    }
    return theme;
}

AppTheme *AppTheme::create(QQmlEngine *, QJSEngine *) {
    AppTheme *theme = instance();
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

ThemeData AppTheme::lightTheme() {
    ThemeData theme = baseTheme(false);
    theme.dataTableHeadingColor = QColor::fromRgba(0xFFF5F5F5);
    theme.dataRowSelectedColor = withOpacity(0xFF2196F3, 0.10);
    theme.dataRowHoveredColor = withOpacity(0xFF9E9E9E, 0.05);
    return theme;
}

ThemeData AppTheme::darkTheme() {
    return baseTheme(true);
}

void AppTheme::follow(bool dark) {
    if (dark == m_current.dark)
        return;
    qCDebug(lcTheme) << "Switching to the" << (dark ? "dark" : "light") << "theme";
    // Stored before either signal, so slots of both already read the new theme and the new dark
    // value.
    m_current = dark ? darkTheme() : lightTheme();
    Q_EMIT currentChanged();
    Q_EMIT darkChanged();
}
