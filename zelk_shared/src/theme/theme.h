#pragma once
// The visual theme in effect, for the controls of both packages. In QML (module ZelkShared)
// it is the singleton Theme:
//   color: Theme.current.colors.surfaceContainerLow
//   radius: Theme.current.cardRadius
// The shared package only holds the theme: the application generates its themes, follows the
// system's light or dark setting and hands the one in effect to setCurrent(). Until it does,
// the theme is an empty ThemeData.

#include "theme/theme_data.h"

#include <QObject>
#include <QtQmlIntegration>

class QJSEngine;
class QQmlEngine;

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemeData current READ current NOTIFY currentChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY currentChanged)

public:
    // The process-wide instance, created on first use and owned by the application object.
    static Theme *instance();
    // The QML singleton: the process-wide instance, which QML never deletes.
    static Theme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    ThemeData current() const { return m_current; }
    bool isDark() const { return m_current.dark; }
    // Puts theme in effect; currentChanged() only when it differs from the one in effect.
    void setCurrent(const ThemeData &theme);

Q_SIGNALS:
    void currentChanged();

private:
    explicit Theme(QObject *parent);

    ThemeData m_current;
};
