/*
 * Chooses the interface language and swaps the texts when the system's language changes. Three
 * sources feed the same path: a LocaleChange event, a D-Bus signal carrying the new locale, and
 * the reply to a query sent when the signal carries no value. Each ends in setPreferredLanguages,
 * which does nothing unless the resolved language differs, then has applyLanguage replace the
 * catalogues and Qt's translator before changed() goes out. The constructor uses applyLanguage
 * directly, so the first language is set without a signal.
 */
#include "localization.h"

#include "l10n/locale1.h"
#include "utils/log_text.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QJSEngine>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcL10n, "zelk.l10n")

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

QString latin1(const char *text) {
    return QString::fromLatin1(text);
}

} // namespace

Localization::Localization(const QStringList &preferredLanguages, QObject *parent)
    : QObject(parent) {
    applyLanguage(resolveLanguage(preferredLanguages));
}

Localization::~Localization() {
    // The application, going away, forgets its translators by itself.
    if (m_toolkitTranslator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_toolkitTranslator.get());
}

// The QPointer turns null when the application deletes its child, so a later call builds a new
// instance instead of returning a dangling pointer.
Localization *Localization::instance() {
    static QPointer<Localization> instance;
    if (!instance) {
        instance = new Localization(systemLanguages(), QCoreApplication::instance());
        // The constructor has already run updateToolkitTranslator, but with m_translateToolkit
        // still false, so Qt's translator is first installed here.
        instance->translateToolkitTexts();
        instance->followLocaleChanges();
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        instance->followLocale1(QDBusConnection::systemBus());
#endif
        // The shared package's texts made away from any screen (the HTTP client's decoding
        // errors) follow the language of the process-wide catalogues.
        Localization *localization = instance;
        // Set once by hand, because construction emits no changed(); the connection below covers
        // later changes only.
        AppSharedLocalizations::setInEffect(localization->shared());
        connect(localization, &Localization::changed, localization,
                [localization] { AppSharedLocalizations::setInEffect(localization->shared()); });
    }
    return instance;
}

Localization *Localization::create(QQmlEngine *, QJSEngine *) {
    Localization *localization = instance();
    // Without this the QML engine would own what its singleton factory returns and delete the
    // process-wide instance along with itself.
    QJSEngine::setObjectOwnership(localization, QJSEngine::CppOwnership);
    return localization;
}

QString Localization::localeName() const {
    return m_app->localeName();
}

QString Localization::resolveLanguage(const QStringList &preferredLanguages) {
    const QStringList supported = AppLocalizations::supportedLanguages();
    for (const QString &preferred : preferredLanguages) {
        const QString language = languageCodeOf(QLocale(preferred));
        if (supported.contains(language))
            return language;
    }
    // Reached for an empty list too, so the order of supportedLanguages() matters: its first entry
    // is the fallback.
    return supported.first();
}

QStringList Localization::systemLanguages() {
    return QLocale::system().uiLanguages();
}

void Localization::followLocaleChanges(LanguageSource source) {
    // A source already set means the filter is in place, so another call only swaps the source.
    // The application object has to exist at the first call, since later calls skip the install.
    const bool installed = bool(m_localeChangeSource);
    m_localeChangeSource = std::move(source);
    if (!installed && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool Localization::followLocale1(const QDBusConnection &bus) {
    if (!bus.isConnected()) {
        qCDebug(lcL10n) << "No D-Bus connection: system locale changes are not followed";
        return false;
    }
    // Only the name is kept; it gives a handle to the same connection here and again in
    // requestLocale1Value.
    m_locale1Bus = bus.name();
    // The interface name in braces matches the signal's first argument, so property changes of
    // other interfaces are filtered out. The slot is found by its text at run time: its name and
    // parameter types must stay in step with the declaration.
    const bool connected =
        QDBusConnection(m_locale1Bus)
            .connect(latin1(locale1::service), latin1(locale1::path), propertiesInterface,
                     QStringLiteral("PropertiesChanged"), {latin1(locale1::interface)}, QString(), this,
                     SLOT(onLocale1PropertiesChanged(QString, QVariantMap, QStringList)));
    if (!connected)
        qCDebug(lcL10n) << "Could not watch the system locale service";
    return connected;
}

void Localization::translateToolkitTexts() {
    m_translateToolkit = true;
    updateToolkitTranslator();
}

void Localization::updateToolkitTranslator() {
    // The old translator goes first, so that a switch to English, or to a language without a file,
    // leaves none installed.
    if (m_toolkitTranslator) {
        QCoreApplication::removeTranslator(m_toolkitTranslator.get());
        m_toolkitTranslator.reset();
    }
    if (!m_translateToolkit || localeName() == u"en")
        return;
    const QLocale locale(localeName());
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    auto translator = std::make_unique<QTranslator>();
    for (const QString &folder : folders) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            // Installing sends every window a LanguageChange: an open file dialog follows at once.
            QCoreApplication::installTranslator(translator.get());
            // Installing does not pass ownership, so the member keeps the translator alive until
            // the next update or the destructor.
            m_toolkitTranslator = std::move(translator);
            return;
        }
    }
    qCWarning(lcL10n).noquote() << "No translations of Qt's own texts for" << localeName() << "in"
                                << folders.join(QStringLiteral(", "));
}

void Localization::setPreferredLanguages(const QStringList &preferredLanguages) {
    const QString language = resolveLanguage(preferredLanguages);
    // Languages are compared after resolving: going from "fr-FR" to "fr-CA" stays at "fr", and
    // nothing is reloaded or emitted.
    if (language == localeName())
        return;
    qCDebug(lcL10n) << "Language changed to" << language;
    applyLanguage(language);
    Q_EMIT changed();
}

// A filter on the application object also sees events bound for other objects, so one change may
// arrive several times; the repeats end at the comparison in setPreferredLanguages. The event is
// passed on, not consumed.
bool Localization::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::LocaleChange && m_localeChangeSource)
        setPreferredLanguages(m_localeChangeSource());
    return QObject::eventFilter(watched, event);
}

void Localization::applyLanguage(const QString &language) {
    // Both catalogues are loaded before either is replaced, so they never disagree.
    const QLocale locale(language);
    std::unique_ptr<AppLocalizations> app = AppLocalizations::load(locale);
    std::unique_ptr<AppSharedLocalizations> shared = AppSharedLocalizations::load(locale);

    // The old pair may still be in use further up the call stack (a slot reading a text).
    if (m_app)
        m_app->deleteLater();
    if (m_shared)
        m_shared->deleteLater();

    m_app = app.release();
    m_shared = shared.release();
    for (QObject *catalogue : {static_cast<QObject *>(m_app), static_cast<QObject *>(m_shared)}) {
        catalogue->setParent(this);
        QJSEngine::setObjectOwnership(catalogue, QJSEngine::CppOwnership);
    }
    // Has to come after m_app is replaced, because it reads the new language through localeName().
    updateToolkitTranslator();
}

void Localization::onLocale1PropertiesChanged(const QString &interface, const QVariantMap &changedProperties,
                                              const QStringList &invalidatedProperties) {
    if (interface != latin1(locale1::interface))
        return;
    const QString property = latin1(locale1::localeProperty);
    // The signal either carries the new value or merely names the property as invalidated; in the
    // second case the value has to be fetched.
    const auto value = changedProperties.constFind(property);
    if (value != changedProperties.cend())
        applyLocale1Value(*value);
    else if (invalidatedProperties.contains(property))
        requestLocale1Value();
}

// Unwraps the value in order, since a D-Bus variant may itself hold a still undecoded argument. A
// list with "LANG=fr_FR.UTF-8" then gives "fr_FR" and resolves to "fr"; one with only "LANG=C"
// gives no languages and so selects the fallback.
void Localization::applyLocale1Value(const QVariant &value) {
    QVariant entries = value;
    if (entries.metaType() == QMetaType::fromType<QDBusVariant>())
        entries = qvariant_cast<QDBusVariant>(entries).variant();
    if (entries.metaType() == QMetaType::fromType<QDBusArgument>())
        entries = QVariant::fromValue(qdbus_cast<QStringList>(qvariant_cast<QDBusArgument>(entries)));
    if (!entries.canConvert<QStringList>()) {
        qCDebug(lcL10n) << "Ignoring a system locale that is not a list of texts";
        return;
    }
    setPreferredLanguages(locale1::preferredLanguages(entries.toStringList()));
}

void Localization::requestLocale1Value() {
    QDBusMessage get = QDBusMessage::createMethodCall(latin1(locale1::service), latin1(locale1::path),
                                                      propertiesInterface, QStringLiteral("Get"));
    get << latin1(locale1::interface) << latin1(locale1::localeProperty);
    // The call is asynchronous, so the interface does not wait for the service. The watcher is a
    // child of this object and goes with it if no reply has come.
    auto *call = new QDBusPendingCallWatcher(QDBusConnection(m_locale1Bus).asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &Localization::onLocale1ValueReceived);
}

void Localization::onLocale1ValueReceived(QDBusPendingCallWatcher *call) {
    // Deleted later because the watcher is still emitting finished(). On an error the current
    // language stays in effect.
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError()) {
        qCDebug(lcL10n).noquote() << "Could not read the system locale:"
                                  << escapedForLog(reply.error().name());
        return;
    }
    applyLocale1Value(reply.value().variant());
}
