#pragma once
// The data-quality rules of a client. The clients list (its badges and badge filter) and the
// dashboard's counts call these; none of them repeats a rule.
//
// friction (CompletionLevel::friction): "GPS" when the latitude or the longitude is absent;
//   0 is a position like any other.
// comfort (CompletionLevel::comfort): "Phone" when the phone number is absent or empty, then
//   "Email" when the e-mail is absent or empty.
// The texts "GPS" and "Email" read the same in both languages; "Phone" comes from the catalogue.

#include "core/models/dependency_state.h"
#include "features/clients/models/client.h"

#include <QStringList>

class AppLocalizations;

// Zero or one entry: "GPS".
QStringList getClientFrictionIssues(const Client &client);
// Zero to two entries, in this order: the catalogue's "Phone", then "Email".
QStringList getClientComfortIssues(const Client &client, const AppLocalizations &catalogue);
// The issues of one level: the friction or comfort list above; a client has no critical issue.
QStringList getClientIssues(const Client &client, CompletionLevel level, const AppLocalizations &catalogue);
// True when either list above is not empty.
bool clientHasBadges(const Client &client);
// Whether the friction or the comfort list would hold anything, without making it (counts over
// thousands of clients).
bool hasClientFrictionIssues(const Client &client);
bool hasClientComfortIssues(const Client &client);

// One problem of a client's badge row: friction gpsMissing; comfort phoneMissing, then
// emailMissing. The issue lists above, the badges' short texts and the marks of the client form
// are all read from these.
enum class ClientProblem { gpsMissing, phoneMissing, emailMissing };
struct ClientProblems {
    QList<ClientProblem> friction;
    QList<ClientProblem> comfort;
};
ClientProblems clientProblems(const Client &client);

// The short text of a problem: "No GPS", "No phone", "No email" (the catalogue's).
QString clientProblemText(ClientProblem problem, const AppLocalizations &catalogue);

// What each badge shows where the row has room (badgeLabel of its problems' short texts);
// empty for a badge not shown.
struct ClientBadgeLabels {
    QString friction;
    QString comfort;
    friend bool operator==(const ClientBadgeLabels &, const ClientBadgeLabels &) = default;
};
ClientBadgeLabels clientBadgeLabels(const Client &client, const AppLocalizations &catalogue);

// The marks of the client form's fields, for the client as the form would save it: the short
// text of the problem a field's value causes, empty when it causes none. gps: the latitude and
// longitude pair; phone; email.
struct ClientFieldMarks {
    QString gps;
    QString phone;
    QString email;
    friend bool operator==(const ClientFieldMarks &, const ClientFieldMarks &) = default;
};
ClientFieldMarks clientFieldMarks(const Client &client, const AppLocalizations &catalogue);
