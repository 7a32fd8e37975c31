#pragma once
// The shared package's string catalogue: the few texts every application of the package has
// in common. One implementation per language (app_localizations_en.h, app_localizations_fr.h);
// QML reads the entries as constant properties of the instance in effect.
//
// From the application package, include "l10n/app_shared_localizations.h": the application has
// its own l10n/app_localizations.h, which shadows this one on its include path.

#include "unsupported_locale_error.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppSharedLocalizations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppSharedLocalizations is provided by the L10n singleton")

    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    Q_PROPERTY(QString retry READ retry CONSTANT)
    Q_PROPERTY(QString about READ about CONSTANT)
    Q_PROPERTY(QString showMenu READ showMenu CONSTANT)
    Q_PROPERTY(QString copy READ copy CONSTANT)
    Q_PROPERTY(QString send READ send CONSTANT)
    Q_PROPERTY(QString emailCopied READ emailCopied CONSTANT)

public:
    // The canonical language code of the catalogue: "en" or "fr".
    QString localeName() const { return m_localeName; }

    virtual QString cancel() const = 0;
    virtual QString retry() const = 0;
    virtual QString about() const = 0;
    virtual QString showMenu() const = 0;
    virtual QString copy() const = 0;
    virtual QString send() const = 0;
    virtual QString emailCopied() const = 0;

    // Supported languages, in order of preference when nothing else decides.
    static QStringList supportedLanguages();
    static bool isSupported(const QLocale &locale);
    // A new catalogue for the locale's language; throws UnsupportedLocaleError for any language
    // isSupported refuses.
    static std::unique_ptr<AppSharedLocalizations> load(const QLocale &locale);

protected:
    explicit AppSharedLocalizations(QString localeName)
        : m_localeName(std::move(localeName)) {}

private:
    const QString m_localeName;
};
