#pragma once
// The application's string catalogue. One implementation per language (app_localizations_en.h,
// app_localizations_fr.h) with exactly the same entries: every entry is pure virtual here.
// QML reads fixed texts as constant properties (L10n.app.dashboard) and calls the invokables for
// texts built from values (L10n.app.errorMessage(text)). Texts that read the same in both
// languages ("Clients", "Machines", "Zelk Fleet", ...) have no entry.

#include "l10n/unsupported_locale_error.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppLocalizations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppLocalizations is provided by the L10n singleton")

    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    // Workspace shell and sidebar
    Q_PROPERTY(QString showMenu READ showMenu CONSTANT)
    Q_PROPERTY(QString hideMenu READ hideMenu CONSTANT)
    Q_PROPERTY(QString refresh READ refresh CONSTANT)
    Q_PROPERTY(QString deleteAction READ deleteAction CONSTANT)
    Q_PROPERTY(QString dashboard READ dashboard CONSTANT)
    Q_PROPERTY(QString history READ history CONSTANT)
    Q_PROPERTY(QString machineTypes READ machineTypes CONSTANT)
    Q_PROPERTY(QString locations READ locations CONSTANT)
    Q_PROPERTY(QString reportSettings READ reportSettings CONSTANT)
    Q_PROPERTY(QString company READ company CONSTANT)
    Q_PROPERTY(QString bin READ bin CONSTANT)
    Q_PROPERTY(QString about READ about CONSTANT)
    Q_PROPERTY(QString logout READ logout CONSTANT)
    Q_PROPERTY(QString confirmLogout READ confirmLogout CONSTANT)
    Q_PROPERTY(QString logoutConfirmMessage READ logoutConfirmMessage CONSTANT)
    // Product
    Q_PROPERTY(QString appTagline READ appTagline CONSTANT)
    Q_PROPERTY(QString appDescription READ appDescription CONSTANT)
    // Device activation
    Q_PROPERTY(QString deviceActivation READ deviceActivation CONSTANT)
    Q_PROPERTY(QString startingActivation READ startingActivation CONSTANT)
    Q_PROPERTY(QString activationInstruction READ activationInstruction CONSTANT)
    Q_PROPERTY(QString retrievingCredentials READ retrievingCredentials CONSTANT)
    Q_PROPERTY(QString activationSuccessful READ activationSuccessful CONSTANT)
    Q_PROPERTY(QString activationRejected READ activationRejected CONSTANT)
    Q_PROPERTY(QString activationExpired READ activationExpired CONSTANT)
    // Connection failures
    Q_PROPERTY(QString noNetworkTitle READ noNetworkTitle CONSTANT)
    Q_PROPERTY(QString noNetworkMessage READ noNetworkMessage CONSTANT)
    Q_PROPERTY(QString serverUnavailableTitle READ serverUnavailableTitle CONSTANT)
    Q_PROPERTY(QString serverUnavailableMessage READ serverUnavailableMessage CONSTANT)
    Q_PROPERTY(QString connectionFailureSnackbar READ connectionFailureSnackbar CONSTANT)
    // Start-up failure window
    Q_PROPERTY(QString startupFailedTitle READ startupFailedTitle CONSTANT)
    Q_PROPERTY(QString configurationMissing READ configurationMissing CONSTANT)
    Q_PROPERTY(QString quit READ quit CONSTANT)

public:
    // The canonical language code of the catalogue, "en" or "fr"; plural selection uses it.
    QString localeName() const { return m_localeName; }

    // Workspace shell and sidebar
    virtual QString showMenu() const = 0;
    virtual QString hideMenu() const = 0;
    virtual QString refresh() const = 0;
    virtual QString deleteAction() const = 0;
    virtual QString dashboard() const = 0;
    virtual QString history() const = 0;
    virtual QString machineTypes() const = 0;
    virtual QString locations() const = 0;
    virtual QString reportSettings() const = 0;
    virtual QString company() const = 0;
    virtual QString bin() const = 0;
    virtual QString about() const = 0;
    virtual QString logout() const = 0;
    virtual QString confirmLogout() const = 0;
    virtual QString logoutConfirmMessage() const = 0;

    // Product
    virtual QString appTagline() const = 0;
    virtual QString appDescription() const = 0;

    // Device activation
    virtual QString deviceActivation() const = 0;
    virtual QString startingActivation() const = 0;
    virtual QString activationInstruction() const = 0;
    virtual QString retrievingCredentials() const = 0;
    virtual QString activationSuccessful() const = 0;
    virtual QString activationRejected() const = 0;
    virtual QString activationExpired() const = 0;

    // Connection failures
    virtual QString noNetworkTitle() const = 0;
    virtual QString noNetworkMessage() const = 0;
    virtual QString serverUnavailableTitle() const = 0;
    virtual QString serverUnavailableMessage() const = 0;
    virtual QString connectionFailureSnackbar() const = 0;

    // Start-up failure window
    virtual QString startupFailedTitle() const = 0;
    virtual QString configurationMissing() const = 0;
    virtual QString quit() const = 0;

    // Texts built from values
    // The failure snackbar and error views: "Error: " followed by the error's text form.
    Q_INVOKABLE virtual QString errorMessage(const QString &text) const = 0;
    // Start-up failure window: the local migrations failed with detail.
    Q_INVOKABLE virtual QString migrationFailed(const QString &detail) const = 0;
    // Start-up failure window: the credential store failed with detail.
    Q_INVOKABLE virtual QString credentialStoreFailed(const QString &detail) const = 0;

    // Supported languages, in order of preference when nothing else decides.
    static QStringList supportedLanguages();
    static bool isSupported(const QLocale &locale);
    // A new catalogue for the locale's language; throws UnsupportedLocaleError for any language
    // isSupported refuses.
    static std::unique_ptr<AppLocalizations> load(const QLocale &locale);

protected:
    explicit AppLocalizations(QString localeName)
        : m_localeName(std::move(localeName)) {}

private:
    const QString m_localeName;
};
