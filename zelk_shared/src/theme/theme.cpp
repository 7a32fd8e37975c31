/*
 * Keeps one theme object for C++ and QML alike and signals when its value really changes.
 */
#include "theme/theme.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

Theme::Theme(QObject *parent)
    : QObject(parent) {}

Theme *Theme::instance() {
    static QPointer<Theme> theme;
    // The QPointer turns null when the application object deletes the theme, so a later call
    // creates a new one.
    if (!theme)
        theme = new Theme(QCoreApplication::instance());
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *) {
    Theme *theme = instance();
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void Theme::setCurrent(const ThemeData &theme) {
    if (theme == m_current)
        return;
    // Stored before the signal, so handlers read the new theme.
    m_current = theme;
    Q_EMIT currentChanged();
}
