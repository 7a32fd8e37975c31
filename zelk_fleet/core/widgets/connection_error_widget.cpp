/*
 * Turns a failure into the two answers the user interface needs: whether it is a connection
 * failure at all, and which of the two types it is. ErrorInfo::from runs both checks on an
 * exception once and keeps the results with the text form, so snackbarText works from the value
 * without the exception. The exception's C++ type is judged first and its text form is the
 * fallback.
 */
#include "core/widgets/connection_error_widget.h"

#include "l10n/app_localizations.h"
#include "l10n/localization.h"
#include "net/errors.h"
#include "net/transport_error.h"
#include "services/api_exception.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Matched case-sensitively against the text form.
const std::array connectionFailureTexts = {
    u"SocketException"_s,  u"Connection refused"_s, u"Network is unreachable"_s,
    u"No route to host"_s, u"Failed host lookup"_s,
};

// Matched against the lower-cased text form.
const std::array noNetworkTexts = {
    u"network is unreachable"_s, u"no route to host"_s,   u"no address associated"_s,
    u"failed host lookup"_s,     u"getaddrinfo failed"_s,
};

// Stops at the first match. An empty text matches nothing, because no needle is empty.
template <std::size_t N> bool containsAny(const QString &text, const std::array<QString, N> &needles) {
    for (const QString &needle : needles) {
        if (text.contains(needle, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace

QString connectionErrorTypeText(ConnectionErrorType type) {
    switch (type) {
    case ConnectionErrorType::noNetwork:
        return u"ConnectionErrorType.noNetwork"_s;
    case ConnectionErrorType::serverUnavailable:
        return u"ConnectionErrorType.serverUnavailable"_s;
    }
    // The switch covers both enumerators. A new one needs its own case, since reaching this point
    // is undefined behaviour.
    Q_UNREACHABLE();
}

bool ConnectionErrorWidget::isConnectionError(const std::exception_ptr &error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const TransportError &e) {
        if (e.kind() == TransportError::Kind::Socket || e.kind() == TransportError::Kind::HttpProtocol)
            return true;
    } catch (const ApiException &) {
        // Returning here skips the text test below, so a server answer whose message happens to
        // quote "Connection refused" is still not a connection error.
        return false;
    } catch (...) {
    }
    // Reached by a TransportError of any other kind as well as by unknown exceptions.
    return isConnectionError(errorText(error));
}

bool ConnectionErrorWidget::isConnectionError(const QString &text) {
    return containsAny(text, connectionFailureTexts);
}

ConnectionErrorType ConnectionErrorWidget::detectErrorType(const std::exception_ptr &error) {
    return detectErrorType(errorText(error));
}

ConnectionErrorType ConnectionErrorWidget::detectErrorType(const QString &text) {
    // "Network is unreachable" is lower-cased, matches and gives noNetwork; "Connection refused"
    // matches nothing here and gives serverUnavailable.
    return containsAny(text.toLower(), noNetworkTexts) ? ConnectionErrorType::noNetwork
                                                       : ConnectionErrorType::serverUnavailable;
}

ErrorInfo ErrorInfo::from(const std::exception_ptr &error) {
    ErrorInfo info;
    if (!error)
        return info;
    info.m_null = false;
    info.m_text = errorText(error);
    info.m_connectionError = ConnectionErrorWidget::isConnectionError(error);
    // Set for every error, so the type carries meaning only when m_connectionError is true.
    info.m_type = ConnectionErrorWidget::detectErrorType(info.m_text);
    return info;
}

QString FailureMessages::snackbarText(const ErrorInfo &error) const {
    return snackbarText(error, *Localization::instance()->app());
}

QString FailureMessages::snackbarText(const ErrorInfo &error, const AppLocalizations &l10n) {
    if (error.isConnectionError())
        return l10n.connectionFailureSnackbar();
    return l10n.errorMessage(error.text());
}
