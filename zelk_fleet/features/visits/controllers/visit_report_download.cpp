/*
 * Resolves the folders for report files, builds a checked path inside one, and writes downloaded
 * bytes there. downloadReportTo awaits the bytes first and only then asks pathFor for the path, so
 * a failed download creates no file. Each failure here is thrown, and inside the coroutine it
 * reaches whoever awaits the task.
 */
#include "features/visits/controllers/visit_report_download.h"

#include "features/visits/models/visit_report_file.h"
#include "services/api_service.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QString existingFolder(QStandardPaths::StandardLocation location) {
    // writableLocation can name a folder that does not exist, so such a path becomes the empty
    // text that ReportFolders uses for "none".
    const QString path = QStandardPaths::writableLocation(location);
    return !path.isEmpty() && QDir(path).exists() ? path : QString();
}

} // namespace

ReportFolders ReportFolders::system() {
    return {.temporary = QDir::tempPath(),
            .downloads = existingFolder(QStandardPaths::DownloadLocation),
            .documents = existingFolder(QStandardPaths::DocumentsLocation)};
}

FileOpener systemFileOpener() {
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

QString reportPathIn(const QString &folder, const QString &fileName) {
    if (folder.isEmpty())
        throw ReportWriteError(u"No folder to write "_s + fileName + u" into"_s);
    const std::optional<QString> path = reportFilePath(folder, fileName);
    if (!path)
        throw ReportWriteError(u"Refused file name: "_s + fileName);
    return *path;
}

void writeReportFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ReportWriteError(u"Cannot write "_s + path + u": "_s + file.errorString());
    // write() may only fill QFile's buffer, so a full disk can show up first in flush(); a short
    // write counts as failure too.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Taken before close(), which can reset the error text.
        const QString reason = file.errorString();
        file.close();
        throw ReportWriteError(u"Cannot write "_s + path + u": "_s + reason);
    }
    file.close();
}

QCoro::Task<QString> downloadReportTo(ApiService *api, QString visitId, std::function<QString()> pathFor) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    const QByteArray bytes = co_await api->downloadVisitReport(visitId);
    const QString path = pathFor();
    writeReportFile(path, bytes);
    co_return path;
}
