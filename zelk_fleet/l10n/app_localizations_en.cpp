// The application catalogue in English: one line per entry, in the order of ZELK_APP_TEXTS.
#include "app_localizations_en.h"

using namespace Qt::StringLiterals;

AppLocalizationsEn::AppLocalizationsEn()
    : AppLocalizations(
          u"en"_s,
          {
              // Workspace shell and sidebar
              .showMenu = u"Show menu"_s,
              .hideMenu = u"Hide menu"_s,
              .refresh = u"Refresh"_s,
              .deleteAction = u"Delete"_s,
              .dashboard = u"Dashboard"_s,
              .history = u"History"_s,
              .machineTypes = u"Machine Types"_s,
              .locations = u"Locations"_s,
              .reportSettings = u"Report Settings"_s,
              .company = u"Company"_s,
              .bin = u"Bin"_s,
              .about = u"About"_s,
              .logout = u"Logout"_s,
              .confirmLogout = u"Confirm logout"_s,
              .logoutConfirmMessage = u"Are you sure you want to logout?"_s,
              // Product
              .appTagline = u"Machine Fleet Management"_s,
              .appDescription = u"Desktop application for managing clients, machines and locations."_s,
              // Device activation
              .deviceActivation = u"Device Activation"_s,
              .startingActivation = u"Starting activation..."_s,
              .activationInstruction = u"Give this code to your administrator to activate this device."_s,
              .retrievingCredentials = u"Retrieving credentials..."_s,
              .activationSuccessful = u"Activation successful!"_s,
              .activationRejected = u"Activation rejected by administrator."_s,
              .activationExpired = u"Activation code expired."_s,
              // Connection failures
              .noNetworkTitle = u"No network connection"_s,
              .noNetworkMessage = u"Check your internet connection and try again."_s,
              .serverUnavailableTitle = u"Server unavailable"_s,
              .serverUnavailableMessage =
                  u"We're sorry, the server is temporarily unavailable. It will be back online very soon."_s,
              .connectionFailureSnackbar = u"The server is temporarily unavailable. Please try again."_s,
              // Start-up failure window
              .startupFailedTitle = u"Zelk Fleet could not start"_s,
              .configurationMissing = u"The packaged configuration file .env.prod is missing or empty."_s,
              .quit = u"Quit"_s,
              // Clients
              .phone = u"Phone"_s,
              // Texts built from values
              .errorMessage = [](const QString &text) -> QString { return u"Error: "_s + text; },
              .migrationFailed = [](const QString &detail) -> QString {
                  return u"Updating the local data failed: "_s + detail;
              },
              .credentialStoreFailed = [](const QString &detail) -> QString {
                  return u"The protected credential store could not be opened: "_s + detail;
              },
          }) {}
