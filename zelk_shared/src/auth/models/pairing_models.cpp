/*
 * Turns the pairing server's answers into typed results and pairing states into text.
 * PairingService hands the decoded body of its start request to PairingStartResult and that of its
 * claim request to PairingClaimResult. Both fill a local result and return it only once all fields
 * were read, so a failure leaves no half-filled one behind.
 */
#include "auth/models/pairing_models.h"

using namespace Qt::StringLiterals;

QString stateName(PairingState state) {
    switch (state) {
    case PairingState::idle:
        return u"idle"_s;
    case PairingState::starting:
        return u"starting"_s;
    case PairingState::waitingApproval:
        return u"waitingApproval"_s;
    case PairingState::claiming:
        return u"claiming"_s;
    case PairingState::completed:
        return u"completed"_s;
    case PairingState::rejected:
        return u"rejected"_s;
    case PairingState::expired:
        return u"expired"_s;
    case PairingState::error:
        return u"error"_s;
    }
    // Reached only by a value outside the enumeration. Leaving out a default label lets the
    // compiler warn when a new state has no name here.
    return {};
}

QString pairingStateText(PairingState state) {
    return u"PairingState."_s + stateName(state);
}

QDateTime parseIsoDateTime(const QString &text) {
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        // More than three digits of fractional seconds: keep the milliseconds.
        static const QRegularExpression fraction(u"(\\.\\d{3})\\d+"_s);
        // The retry works on a copy, so the error below still quotes the text as received.
        QString trimmed = text;
        // Digits are cut, not rounded: "05.123999Z" becomes "05.123Z". The zone survives because
        // the pattern ends with the digits.
        trimmed.replace(fraction, u"\\1"_s);
        parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    }
    if (!parsed.isValid())
        throw JsonFormatError(u"Invalid date format "_s + text);
    return parsed;
}

PairingStartResult PairingStartResult::fromJson(const JsonValue::Object &object) {
    PairingStartResult result;
    result.sessionId = requireString(object, u"session_id");
    result.pairingCode = requireString(object, u"pairing_code");
    result.claimToken = requireString(object, u"claim_token");
    // Each poll step compares this expiry with the current UTC time. QDateTime compares instants,
    // so an expiry with another offset works unchanged.
    result.expiresAt = parseIsoDateTime(requireString(object, u"expires_at"));
    return result;
}

PairingClaimResult PairingClaimResult::fromJson(const JsonValue::Object &object) {
    PairingClaimResult result;
    result.employeeId = requireString(object, u"employee_id");
    result.employeeName = requireString(object, u"employee_name");
    result.apiKey = requireString(object, u"api_key");
    result.appSlug = requireString(object, u"app_slug");
    result.companyId = requireString(object, u"company_id");
    return result;
}
