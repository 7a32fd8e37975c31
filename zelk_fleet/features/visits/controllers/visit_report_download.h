#pragma once
// Fetching a visit's PDF report and writing it to disk, shared by the visit history's report
// actions and the visit page; and where such files go by default.
//
// The folders are asked for once per action: the temporary folder (previews), the downloads
// folder (the save dialog's start and the visit page), the documents folder (the visit page
// when there is no downloads folder). Tests give folders of their own.

#include "net/errors.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

#include <QCoroTask>

class ApiService;

// A report that could not be written; its text names the path and the system's reason.
class ReportWriteError : public ZelkError {
public:
    explicit ReportWriteError(QString message)
        : m_message(std::move(message)) {}
    QString toString() const override { return m_message; }

private:
    QString m_message;
};

// The folders report files go to. An empty text means the system has no such folder.
struct ReportFolders {
    QString temporary;
    QString downloads;
    QString documents;

    // The system's: its temporary folder, and its downloads and documents folders when they
    // exist.
    static ReportFolders system();
    // The downloads folder, or the documents folder when there is no downloads folder.
    QString downloadsOrDocuments() const { return downloads.isEmpty() ? documents : downloads; }
};

// Opens a local file with the application the system associates with it; false when the
// system refuses.
using FileOpener = std::function<bool(const QUrl &)>;
FileOpener systemFileOpener();

// The file fileName inside folder: throws ReportWriteError when there is no folder or when the
// name would leave it.
QString reportPathIn(const QString &folder, const QString &fileName);

// Writes bytes to path, replacing any file there; throws ReportWriteError naming the path and
// the reason (a missing folder, no permission, a file locked by a viewer).
void writeReportFile(const QString &path, const QByteArray &bytes);

// Downloads the report of visitId, then writes it to the path pathFor() gives at that moment;
// returns the path written. Nothing is written when the download fails.
QCoro::Task<QString> downloadReportTo(ApiService *api, QString visitId, std::function<QString()> pathFor);
