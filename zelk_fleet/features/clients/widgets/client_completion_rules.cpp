/*
 * Works out which contact details and coordinates a client lacks and turns the answer into badge
 * labels, field marks, tooltip entries and problem filters. clientIssues builds the friction and
 * comfort lists from which labels, marks and tooltip entries are derived. clientHasBadges and
 * clientProblems instead use the two yes/no checks, which repeat the same conditions, so a new
 * issue has to be added on both sides. Nothing is stored between calls, and translated texts come
 * from the catalogue passed in.
 */
#include "features/clients/widgets/client_completion_rules.h"

#include "core/models/badge_label.h"
#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {

// Absent and "" count alike; a text of spaces only counts as present.
bool isMissing(const std::optional<QString> &text) {
    return !text || text->isEmpty();
}

// Half a position is none: a latitude without a longitude counts as missing. Presence is tested,
// not the value, so a coordinate of 0.0 is valid.
bool hasNoPosition(const Client &client) {
    return !client.latitude || !client.longitude;
}

} // namespace

bool hasClientFrictionIssues(const Client &client) {
    return hasNoPosition(client);
}

bool hasClientComfortIssues(const Client &client) {
    return isMissing(client.phoneNumber) || isMissing(client.email);
}

// Phone goes in before e-mail, which fixes their order in labels and tooltips. A client with a
// phone, an e-mail of "" and no longitude yields friction {gpsMissing} and comfort {emailMissing}.
ClientIssues clientIssues(const Client &client) {
    ClientIssues problems;
    if (hasNoPosition(client))
        problems.friction.append(ClientIssue::gpsMissing);
    if (isMissing(client.phoneNumber))
        problems.comfort.append(ClientIssue::phoneMissing);
    if (isMissing(client.email))
        problems.comfort.append(ClientIssue::emailMissing);
    return problems;
}

namespace {

// The entry of a problem in its badge's tooltip: "GPS", the catalogue's "Phone", "Email".
QString issueOf(ClientIssue problem, const AppLocalizations *catalogue) {
    switch (problem) {
    case ClientIssue::gpsMissing:
        return u"GPS"_s;
    // The only case that dereferences the catalogue, so a null one is allowed for the other two.
    case ClientIssue::phoneMissing:
        return catalogue->phone();
    case ClientIssue::emailMissing:
        return u"Email"_s;
    }
    return QString();
}

QString labelOf(const QList<ClientIssue> &problems, const AppLocalizations &catalogue) {
    QStringList texts;
    for (ClientIssue problem : problems)
        texts.append(clientIssueText(problem, catalogue));
    return badgeLabel(texts);
}

// Searches both lists, so the caller need not know the problem's level; an empty text means the
// field gets no mark.
QString markOf(const ClientIssues &problems, ClientIssue problem, const AppLocalizations &catalogue) {
    return problems.friction.contains(problem) || problems.comfort.contains(problem)
               ? clientIssueText(problem, catalogue)
               : QString();
}

} // namespace

QStringList getClientFrictionIssues(const Client &client) {
    // The null catalogue below relies on the friction list holding gpsMissing only.
    QStringList issues;
    // "GPS" needs no catalogue.
    for (ClientIssue problem : clientIssues(client).friction)
        issues.append(issueOf(problem, nullptr));
    return issues;
}

QStringList getClientComfortIssues(const Client &client, const AppLocalizations &catalogue) {
    QStringList issues;
    for (ClientIssue problem : clientIssues(client).comfort)
        issues.append(issueOf(problem, &catalogue));
    return issues;
}

QString clientIssueText(ClientIssue problem, const AppLocalizations &catalogue) {
    switch (problem) {
    case ClientIssue::gpsMissing:
        return catalogue.badgeNoGps();
    case ClientIssue::phoneMissing:
        return catalogue.badgeNoPhone();
    case ClientIssue::emailMissing:
        return catalogue.badgeNoEmail();
    }
    return QString();
}

ClientBadgeLabels clientBadgeLabels(const Client &client, const AppLocalizations &catalogue) {
    const ClientIssues problems = clientIssues(client);
    return {labelOf(problems.friction, catalogue), labelOf(problems.comfort, catalogue)};
}

ClientFieldMarks clientFieldMarks(const Client &client, const AppLocalizations &catalogue) {
    const ClientIssues problems = clientIssues(client);
    // Filled by position with three texts of one type, so a swapped order would still compile.
    return {markOf(problems, ClientIssue::gpsMissing, catalogue),
            markOf(problems, ClientIssue::phoneMissing, catalogue),
            markOf(problems, ClientIssue::emailMissing, catalogue)};
}

QStringList getClientIssues(const Client &client, CompletionLevel level, const AppLocalizations &catalogue) {
    switch (level) {
    // No client issue has this level, so the list is empty for every client.
    case CompletionLevel::critical:
        return {};
    case CompletionLevel::friction:
        return getClientFrictionIssues(client);
    case CompletionLevel::comfort:
        return getClientComfortIssues(client, catalogue);
    }
    return {};
}

bool clientHasBadges(const Client &client) {
    return hasClientFrictionIssues(client) || hasClientComfortIssues(client);
}

ClientProblems clientProblems(const Client &client) {
    ClientProblems problems;
    if (hasClientFrictionIssues(client))
        problems |= ClientProblem::gpsMissing;
    // Phone and e-mail share one flag: a client lacking both gets incompleteContact once, though
    // its comfort list has two entries.
    if (hasClientComfortIssues(client))
        problems |= ClientProblem::incompleteContact;
    return problems;
}

// These identifiers are untranslated because the filter is matched by them, whatever the language.
QString clientProblemId(ClientProblem problem) {
    switch (problem) {
    case ClientProblem::gpsMissing:
        return u"gpsMissing"_s;
    case ClientProblem::incompleteContact:
        return u"incompleteContact"_s;
    }
    return {};
}

// Inverts clientProblemId by trying each problem listed here, so a new one must join the list to
// be found. The comparison is case-sensitive: "gpsmissing" gives none.
std::optional<ClientProblem> clientProblemFromId(const QString &id) {
    for (const ClientProblem problem : {ClientProblem::gpsMissing, ClientProblem::incompleteContact})
        if (clientProblemId(problem) == id)
            return problem;
    return std::nullopt;
}

QString clientProblemText(ClientProblem problem, const AppLocalizations &catalogue) {
    switch (problem) {
    case ClientProblem::gpsMissing:
        return catalogue.problemGpsMissing();
    case ClientProblem::incompleteContact:
        return catalogue.problemIncompleteContact();
    }
    return {};
}
