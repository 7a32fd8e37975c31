#include "features/clients/widgets/client_completion_rules.h"

#include "core/models/badge_label.h"
#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {

bool isMissing(const std::optional<QString> &text) {
    return !text || text->isEmpty();
}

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

ClientProblems clientProblems(const Client &client) {
    ClientProblems problems;
    if (hasNoPosition(client))
        problems.friction.append(ClientProblem::gpsMissing);
    if (isMissing(client.phoneNumber))
        problems.comfort.append(ClientProblem::phoneMissing);
    if (isMissing(client.email))
        problems.comfort.append(ClientProblem::emailMissing);
    return problems;
}

namespace {

// The entry of a problem in its badge's tooltip: "GPS", the catalogue's "Phone", "Email".
QString issueOf(ClientProblem problem, const AppLocalizations *catalogue) {
    switch (problem) {
    case ClientProblem::gpsMissing:
        return u"GPS"_s;
    case ClientProblem::phoneMissing:
        return catalogue->phone();
    case ClientProblem::emailMissing:
        return u"Email"_s;
    }
    return QString();
}

QString labelOf(const QList<ClientProblem> &problems, const AppLocalizations &catalogue) {
    QStringList texts;
    for (ClientProblem problem : problems)
        texts.append(clientProblemText(problem, catalogue));
    return badgeLabel(texts);
}

QString markOf(const ClientProblems &problems, ClientProblem problem, const AppLocalizations &catalogue) {
    return problems.friction.contains(problem) || problems.comfort.contains(problem)
               ? clientProblemText(problem, catalogue)
               : QString();
}

} // namespace

QStringList getClientFrictionIssues(const Client &client) {
    QStringList issues;
    // "GPS" needs no catalogue.
    for (ClientProblem problem : clientProblems(client).friction)
        issues.append(issueOf(problem, nullptr));
    return issues;
}

QStringList getClientComfortIssues(const Client &client, const AppLocalizations &catalogue) {
    QStringList issues;
    for (ClientProblem problem : clientProblems(client).comfort)
        issues.append(issueOf(problem, &catalogue));
    return issues;
}

QString clientProblemText(ClientProblem problem, const AppLocalizations &catalogue) {
    switch (problem) {
    case ClientProblem::gpsMissing:
        return catalogue.badgeNoGps();
    case ClientProblem::phoneMissing:
        return catalogue.badgeNoPhone();
    case ClientProblem::emailMissing:
        return catalogue.badgeNoEmail();
    }
    return QString();
}

ClientBadgeLabels clientBadgeLabels(const Client &client, const AppLocalizations &catalogue) {
    const ClientProblems problems = clientProblems(client);
    return {labelOf(problems.friction, catalogue), labelOf(problems.comfort, catalogue)};
}

ClientFieldMarks clientFieldMarks(const Client &client, const AppLocalizations &catalogue) {
    const ClientProblems problems = clientProblems(client);
    return {markOf(problems, ClientProblem::gpsMissing, catalogue),
            markOf(problems, ClientProblem::phoneMissing, catalogue),
            markOf(problems, ClientProblem::emailMissing, catalogue)};
}

QStringList getClientIssues(const Client &client, CompletionLevel level, const AppLocalizations &catalogue) {
    switch (level) {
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
