#pragma once
// The application's two themes, both generated from one seed colour, and the one in effect:
// light or dark as the operating system prefers, switched while the application runs.
// In QML (module ZelkFleet) it is the singleton AppTheme:
//   Material.theme: AppTheme.dark ? Material.Dark : Material.Light
//   Material.primary: AppTheme.current.colors.primary
// The process-wide instance also keeps the shared package's Theme, which the controls read,
// on the theme in effect.

#include "theme/theme_data.h"

#include <QColor>
#include <QObject>
#include <QtQmlIntegration>

class QJSEngine;
class QQmlEngine;
class SystemColorScheme;

class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ThemeData current READ current NOTIFY currentChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(ThemeData lightTheme READ lightTheme CONSTANT)
    Q_PROPERTY(ThemeData darkTheme READ darkTheme CONSTANT)
    Q_PROPERTY(QColor seedColor READ seedColor CONSTANT)

public:
    // Opaque dark brown, the source of every colour of both schemes.
    static constexpr QRgb seed = 0xFF3B1F1C;

    // Follows system, or a SystemColorScheme of its own when system is null. Deliberately
    // not default-constructible: QML would then construct a singleton of its own instead of
    // calling create().
    explicit AppTheme(SystemColorScheme *system, QObject *parent = nullptr);
    ~AppTheme() override;

    // The process-wide instance, created on first use and owned by the application object.
    // From then on the shared Theme holds its current theme.
    static AppTheme *instance();
    // The QML singleton: the process-wide instance, which QML never deletes.
    static AppTheme *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Built anew at each call.
    static ThemeData lightTheme();
    static ThemeData darkTheme();
    static QColor seedColor() { return QColor::fromRgba(seed); }

    ThemeData current() const { return m_current; }
    bool isDark() const { return m_current.dark; }

Q_SIGNALS:
    void currentChanged();
    void darkChanged();

private:
    void follow(bool dark);

    ThemeData m_current;
};
