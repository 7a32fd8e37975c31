#include "features/clients/controllers/client_export.h"

#include "features/clients/widgets/client_completion_rules.h"
#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

ClientExportTexts ClientExportTexts::of(const AppLocalizations &catalogue) {
    ClientExportTexts texts{.headers = {catalogue.nameLabel(), catalogue.sortCustomerId(), u"Email"_s,
                                        catalogue.phone(), catalogue.address(), u"Latitude"_s, u"Longitude"_s,
                                        catalogue.sortProblems()}};
    for (const ClientIssue issue :
         {ClientIssue::gpsMissing, ClientIssue::phoneMissing, ClientIssue::emailMissing})
        texts.issues.at(size_t(issue)) = clientIssueText(issue, catalogue);
    return texts;
}

ExportTable clientExportTable(const std::vector<Client> &clients, const ClientExportTexts &texts) {
    ExportTable table{.sheetName = u"Clients"_s, .headers = texts.headers};
    table.rows.reserve(qsizetype(clients.size()));
    QStringList problems;
    for (const Client &client : clients) {
        problems.clear();
        const ClientIssues issues = clientIssues(client);
        for (const QList<ClientIssue> *level : {&issues.friction, &issues.comfort}) {
            for (const ClientIssue issue : *level)
                problems.append(texts.issues.at(size_t(issue)));
        }
        table.rows.push_back({client.name, client.customerId, client.email.value_or(QString()),
                              client.phoneNumber.value_or(QString()), client.address.value_or(QString()),
                              client.latitude, client.longitude, problems.join(u", "_s)});
    }
    return table;
}
