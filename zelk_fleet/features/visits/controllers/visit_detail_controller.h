#pragma once
// The visit page ("/visits/detail"): one visit, given as the route's argument, and the download
// of its PDF report into the downloads folder (the documents folder when there is no downloads
// folder) as "rapport_visite_<id>.pdf".
//
// The argument is a visit in one of two forms: a QVariant holding a Visit (from C++), or a map
// of the visit's JSON members ("id", "visit_date", ...), as a QML object literal gives it.

#include "features/visits/controllers/visit_report_download.h"
#include "features/visits/models/visit.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>

class ApiService;

class VisitDetailController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The route's argument; a value that is no visit leaves the page empty.
    Q_PROPERTY(QVariant visit READ visitArgument WRITE setVisit NOTIFY visitChanged)
    Q_PROPERTY(bool hasVisit READ hasVisit NOTIFY visitChanged)
    // The visit's fields as shown; "" when absent. dateText is DD/MM/YYYY (or the text as
    // received when it does not parse).
    Q_PROPERTY(QString dateText READ dateText NOTIFY visitChanged)
    Q_PROPERTY(QString interventionType READ interventionType NOTIFY visitChanged)
    Q_PROPERTY(QString technicianName READ technicianName NOTIFY visitChanged)
    Q_PROPERTY(QString customerName READ customerName NOTIFY visitChanged)
    Q_PROPERTY(QString customerId READ customerId NOTIFY visitChanged)
    Q_PROPERTY(QString customerSignatory READ customerSignatory NOTIFY visitChanged)
    Q_PROPERTY(QString serialNumber READ serialNumber NOTIFY visitChanged)
    Q_PROPERTY(QString machineTypeName READ machineTypeName NOTIFY visitChanged)
    Q_PROPERTY(QString location READ location NOTIFY visitChanged)
    Q_PROPERTY(QString remarks READ remarks NOTIFY visitChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY visitChanged)
    Q_PROPERTY(bool downloading READ isDownloading NOTIFY downloadingChanged)

public:
    // Takes ApiService from the service registry.
    explicit VisitDetailController(QObject *parent = nullptr);
    explicit VisitDetailController(ApiService *api, QObject *parent = nullptr);
    ~VisitDetailController() override;

    // Where the report goes (the system's folders unless set).
    void setFolders(ReportFolders folders);

    // The visit a QVariant holds: a Visit, or a map of its JSON members; none otherwise.
    static std::optional<Visit> visitFromVariant(const QVariant &value);

    QVariant visitArgument() const { return m_argument; }
    void setVisit(const QVariant &value);
    void setVisit(const Visit &visit);
    const std::optional<Visit> &visit() const { return m_visit; }
    bool hasVisit() const { return m_visit.has_value(); }
    QString dateText() const;
    QString interventionType() const;
    QString technicianName() const;
    QString customerName() const;
    QString customerId() const;
    QString customerSignatory() const;
    QString serialNumber() const;
    QString machineTypeName() const;
    QString location() const;
    QString remarks() const;
    bool hasReport() const { return m_visit && m_visit->hasReport(); }
    bool isDownloading() const { return m_downloading; }

    Q_INVOKABLE void downloadReport();
    // The task behind it, for tests to await.
    QCoro::Task<> downloadReportTask();

Q_SIGNALS:
    void visitChanged();
    void downloadingChanged();

private:
    void setDownloading(bool downloading);

    ApiService *m_api;
    std::optional<ReportFolders> m_folders;
    QVariant m_argument;
    std::optional<Visit> m_visit;
    bool m_downloading = false;
};
