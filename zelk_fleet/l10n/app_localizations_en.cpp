#include "app_localizations_en.h"

AppLocalizationsEn::AppLocalizationsEn()
    : AppLocalizations(QStringLiteral("en")) {}

// Workspace shell and sidebar

QString AppLocalizationsEn::showMenu() const {
    return QStringLiteral("Show menu");
}

QString AppLocalizationsEn::hideMenu() const {
    return QStringLiteral("Hide menu");
}

QString AppLocalizationsEn::refresh() const {
    return QStringLiteral("Refresh");
}

QString AppLocalizationsEn::deleteAction() const {
    return QStringLiteral("Delete");
}

QString AppLocalizationsEn::dashboard() const {
    return QStringLiteral("Dashboard");
}

QString AppLocalizationsEn::history() const {
    return QStringLiteral("History");
}

QString AppLocalizationsEn::machineTypes() const {
    return QStringLiteral("Machine Types");
}

QString AppLocalizationsEn::locations() const {
    return QStringLiteral("Locations");
}

QString AppLocalizationsEn::reportSettings() const {
    return QStringLiteral("Report Settings");
}

QString AppLocalizationsEn::company() const {
    return QStringLiteral("Company");
}

QString AppLocalizationsEn::bin() const {
    return QStringLiteral("Bin");
}

QString AppLocalizationsEn::about() const {
    return QStringLiteral("About");
}

QString AppLocalizationsEn::logout() const {
    return QStringLiteral("Logout");
}

QString AppLocalizationsEn::confirmLogout() const {
    return QStringLiteral("Confirm logout");
}

QString AppLocalizationsEn::logoutConfirmMessage() const {
    return QStringLiteral("Are you sure you want to logout?");
}

// Product

QString AppLocalizationsEn::appTagline() const {
    return QStringLiteral("Machine Fleet Management");
}

QString AppLocalizationsEn::appDescription() const {
    return QStringLiteral("Desktop application for managing clients, machines and locations.");
}

// Device activation

QString AppLocalizationsEn::deviceActivation() const {
    return QStringLiteral("Device Activation");
}

QString AppLocalizationsEn::startingActivation() const {
    return QStringLiteral("Starting activation...");
}

QString AppLocalizationsEn::activationInstruction() const {
    return QStringLiteral("Give this code to your administrator to activate this device.");
}

QString AppLocalizationsEn::retrievingCredentials() const {
    return QStringLiteral("Retrieving credentials...");
}

QString AppLocalizationsEn::activationSuccessful() const {
    return QStringLiteral("Activation successful!");
}

QString AppLocalizationsEn::activationRejected() const {
    return QStringLiteral("Activation rejected by administrator.");
}

QString AppLocalizationsEn::activationExpired() const {
    return QStringLiteral("Activation code expired.");
}

// Connection failures

QString AppLocalizationsEn::noNetworkTitle() const {
    return QStringLiteral("No network connection");
}

QString AppLocalizationsEn::noNetworkMessage() const {
    return QStringLiteral("Check your internet connection and try again.");
}

QString AppLocalizationsEn::serverUnavailableTitle() const {
    return QStringLiteral("Server unavailable");
}

QString AppLocalizationsEn::serverUnavailableMessage() const {
    return QStringLiteral(
        "We're sorry, the server is temporarily unavailable. It will be back online very soon.");
}

QString AppLocalizationsEn::connectionFailureSnackbar() const {
    return QStringLiteral("The server is temporarily unavailable. Please try again.");
}

// Start-up failure window

QString AppLocalizationsEn::startupFailedTitle() const {
    return QStringLiteral("Zelk Fleet could not start");
}

QString AppLocalizationsEn::configurationMissing() const {
    return QStringLiteral("The packaged configuration file .env.prod is missing or empty.");
}

QString AppLocalizationsEn::quit() const {
    return QStringLiteral("Quit");
}

// Texts built from values

QString AppLocalizationsEn::errorMessage(const QString &text) const {
    return QStringLiteral("Error: ") + text;
}

QString AppLocalizationsEn::migrationFailed(const QString &detail) const {
    return QStringLiteral("Updating the local data failed: ") + detail;
}

QString AppLocalizationsEn::credentialStoreFailed(const QString &detail) const {
    return QStringLiteral("The protected credential store could not be opened: ") + detail;
}
