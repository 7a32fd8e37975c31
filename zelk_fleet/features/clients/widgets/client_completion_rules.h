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

#include <QFlags>
#include <QStringList>

#include <optional>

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

// One entry of a client's badge row (an issue): friction gpsMissing; comfort phoneMissing, then
// emailMissing. The issue lists above, the badges' short texts and the marks of the client form
// are all read from these.
enum class ClientIssue { gpsMissing, phoneMissing, emailMissing };
struct ClientIssues {
    QList<ClientIssue> friction;
    QList<ClientIssue> comfort;
};
ClientIssues clientIssues(const Client &client);

// The short text of a problem: "No GPS", "No phone", "No email" (the catalogue's).
QString clientIssueText(ClientIssue problem, const AppLocalizations &catalogue);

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

// The problems of a client that the dashboard counts, one badge each, and that the clients list
// filters on: the dashboard's count of a problem and the rows the list shows for it come from
// clientProblems alone, so they always agree. gpsMissing: the friction list not empty;
// incompleteContact: the comfort list not empty.
enum class ClientProblem : quint8 {
    gpsMissing = 0x01,
    incompleteContact = 0x02,
};
Q_DECLARE_FLAGS(ClientProblems, ClientProblem)
Q_DECLARE_OPERATORS_FOR_FLAGS(ClientProblems)

ClientProblems clientProblems(const Client &client);
// A problem's identifier between screens ("gpsMissing", "incompleteContact"), and back; none for
// any other text.
QString clientProblemId(ClientProblem problem);
std::optional<ClientProblem> clientProblemFromId(const QString &id);
// What a problem filter's chip says of it ("GPS missing").
QString clientProblemText(ClientProblem problem, const AppLocalizations &catalogue);
