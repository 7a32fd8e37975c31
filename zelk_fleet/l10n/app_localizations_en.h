#pragma once
// The application catalogue in English.

#include "app_localizations.h"

class AppLocalizationsEn final : public AppLocalizations {
public:
    AppLocalizationsEn();

    // Workspace shell and sidebar
    QString showMenu() const override;
    QString hideMenu() const override;
    QString refresh() const override;
    QString deleteAction() const override;
    QString dashboard() const override;
    QString history() const override;
    QString machineTypes() const override;
    QString locations() const override;
    QString reportSettings() const override;
    QString company() const override;
    QString bin() const override;
    QString about() const override;
    QString logout() const override;
    QString confirmLogout() const override;
    QString logoutConfirmMessage() const override;

    // Product
    QString appTagline() const override;
    QString appDescription() const override;

    // Device activation
    QString deviceActivation() const override;
    QString startingActivation() const override;
    QString activationInstruction() const override;
    QString retrievingCredentials() const override;
    QString activationSuccessful() const override;
    QString activationRejected() const override;
    QString activationExpired() const override;

    // Connection failures
    QString noNetworkTitle() const override;
    QString noNetworkMessage() const override;
    QString serverUnavailableTitle() const override;
    QString serverUnavailableMessage() const override;
    QString connectionFailureSnackbar() const override;

    // Start-up failure window
    QString startupFailedTitle() const override;
    QString configurationMissing() const override;
    QString quit() const override;

    // Texts built from values
    QString errorMessage(const QString &text) const override;
    QString migrationFailed(const QString &detail) const override;
    QString credentialStoreFailed(const QString &detail) const override;
};
