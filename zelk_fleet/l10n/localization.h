#pragma once
// The language of the user interface and the pair of catalogues in effect. QML reaches it as
// the L10n singleton of the ZelkFleet module (L10n.app.dashboard, L10n.shared.cancel); C++
// through Localization::instance(). The language follows the system's preferred languages:
// the first of them that is English or French, else English. When it changes, both catalogues
// are replaced together and changed() makes every binding read the new texts. The process-wide
// instance also puts Qt's own texts (the file dialogs, their questions and buttons) in that
// language, from Qt's translations.

#include "l10n/app_localizations.h"
#include "l10n/app_shared_localizations.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QDBusConnection;
class QDBusPendingCallWatcher;
class QJSEngine;
class QQmlEngine;
class QTranslator;

class Localization : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON

    Q_PROPERTY(AppLocalizations *app READ app NOTIFY changed)
    Q_PROPERTY(AppSharedLocalizations *shared READ shared NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName NOTIFY changed)

public:
    using LanguageSource = std::function<QStringList()>;

    // A localization resolved from preferredLanguages that follows nothing by itself.
    explicit Localization(const QStringList &preferredLanguages, QObject *parent = nullptr);
    ~Localization() override;

    // The process-wide instance, owned by the application object: resolved from the system's
    // languages and following their changes (followLocaleChanges, followLocale1 on the system bus).
    static Localization *instance();
    // The QML singleton's factory: the process-wide instance, which QML never deletes.
    static Localization *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The catalogues in effect; they are replaced (and the old ones deleted later) on a change
    // of language, so read them again after changed() instead of keeping them.
    AppLocalizations *app() const { return m_app; }
    AppSharedLocalizations *shared() const { return m_shared; }
    // "en" or "fr", the locale name of both catalogues.
    QString localeName() const;

    // The first entry whose language is a supported one ("de-DE", "fr-CA" gives "fr"); "en"
    // when there is none. Case, "_" or "-", script and region do not matter, and deprecated
    // language subtags count as their replacements, as QLocale reads them.
    static QString resolveLanguage(const QStringList &preferredLanguages);
    // The system's preferred languages as Qt knows them.
    static QStringList systemLanguages();

    // On every QEvent::LocaleChange that reaches the application (Windows and macOS send one
    // when the user changes the system's languages), re-reads the languages from source.
    void followLocaleChanges(LanguageSource source = &Localization::systemLanguages);
    // Follows the system locale of systemd-localed on bus (the system bus in the application).
    // False, and nothing followed, when the bus is not connected; a bus without the service
    // simply never reports a change.
    bool followLocale1(const QDBusConnection &bus);
    // From now on Qt's own texts follow the language: Qt's translations of it ("qtbase_fr.qm",
    // from Qt's translations folder or a "translations" folder beside the executable) are
    // installed into the application, and replaced on every change; none for English, the
    // language Qt is written in. A language without Qt's translations leaves Qt's texts in
    // English, with a warning.
    void translateToolkitTexts();
    // The translations of Qt's own texts installed now; null when there are none.
    const QTranslator *toolkitTranslator() const { return m_toolkitTranslator.get(); }

public Q_SLOTS:
    // Resolves the language again; when it differs, replaces both catalogues and emits changed().
    void setPreferredLanguages(const QStringList &preferredLanguages);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onLocale1PropertiesChanged(const QString &interface, const QVariantMap &changedProperties,
                                    const QStringList &invalidatedProperties);

private:
    void applyLanguage(const QString &language);
    void updateToolkitTranslator();
    void applyLocale1Value(const QVariant &value);
    void requestLocale1Value();
    void onLocale1ValueReceived(QDBusPendingCallWatcher *call);

    AppLocalizations *m_app = nullptr;
    AppSharedLocalizations *m_shared = nullptr;
    LanguageSource m_localeChangeSource;
    QString m_locale1Bus;
    bool m_translateToolkit = false;
    std::unique_ptr<QTranslator> m_toolkitTranslator;
};
