#include "features/clients/widgets/client_completion_rules.h"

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

QStringList getClientFrictionIssues(const Client &client) {
    if (hasClientFrictionIssues(client))
        return {u"GPS"_s};
    return {};
}

QStringList getClientComfortIssues(const Client &client, const AppLocalizations &catalogue) {
    QStringList issues;
    if (isMissing(client.phoneNumber))
        issues.append(catalogue.phone());
    if (isMissing(client.email))
        issues.append(u"Email"_s);
    return issues;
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

ClientProblems clientProblems(const Client &client) {
    ClientProblems problems;
    if (hasClientFrictionIssues(client))
        problems |= ClientProblem::gpsMissing;
    if (hasClientComfortIssues(client))
        problems |= ClientProblem::incompleteContact;
    return problems;
}

QString clientProblemId(ClientProblem problem) {
    switch (problem) {
    case ClientProblem::gpsMissing:
        return u"gpsMissing"_s;
    case ClientProblem::incompleteContact:
        return u"incompleteContact"_s;
    }
    return {};
}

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
