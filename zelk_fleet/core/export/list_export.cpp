/*
 * Exports a list to a workbook or CSV file on a worker thread while reporting progress and
 * accepting cancellation. A run gets its target from a dialog or a given path, may report rows
 * being fetched, then writes the file and returns to idle. The object and the worker communicate
 * only through a Shared block of counters and a cancel flag, which a timer reads for the progress
 * bar. One run is allowed at a time: begin() opens it, and finish() closes it, reached through
 * write() or abandon().
 */
#include "core/export/list_export.h"

#include "core/state/worker.h"
#include "core/widgets/file_dialogs.h"
#include "core/widgets/messages.h"
#include "l10n/app_localizations.h"
#include "l10n/localization.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcListExport, "zelk.export")

namespace {

// The part of the bar a fetch of rows takes before they are written.
constexpr double fetchShare = 0.8;
// How often the bar follows the rows written on the worker.
constexpr int pollIntervalMs = 100;

const AppLocalizations &catalogue() {
    return *Localization::instance()->app();
}

// The first candidate that exists on disk wins: downloads, then documents, then the home folder.
QString defaultStartFolder() {
    for (const auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QDir(folder).exists())
            return folder;
    }
    return QDir::homePath();
}

} // namespace

ListExport::ListExport(QObject *parent)
    : QObject(parent) {
    m_poll.setInterval(pollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (m_shared)
            setProgress(writtenProgress());
    });
}

// A known extension outweighs the file type picked in the dialog: "list.CSV" gives Csv even with
// the workbook filter. With "list.txt" or no extension at all, fileType decides.
ListExport::Format ListExport::formatFor(const QString &path, Format fileType) {
    const QString extension = QFileInfo(path).suffix();
    if (extension.compare(u"xlsx"_s, Qt::CaseInsensitive) == 0)
        return Format::Workbook;
    if (extension.compare(u"csv"_s, Qt::CaseInsensitive) == 0)
        return Format::Csv;
    return fileType;
}

QString ListExport::suggestedName(const QString &listName, const QDate &day) {
    return listName + u' ' + day.toString(Qt::ISODate) + u".xlsx"_s;
}

// Yields nothing when a run or another dialog is active, when the dialog is dismissed, or when
// this object is destroyed while it is open. A returned target means begin() has already marked
// the run as started, so the caller must end it with write() or abandon().
QCoro::Task<std::optional<ListExport::Target>> ListExport::chooseTarget(QString listName) {
    if (m_running || m_choosing)
        co_return std::nullopt;
    QPointer<ListExport> self(this);
    const FileDialogs::SaveFileRequest request{
        .suggestedName = suggestedName(listName, QDate::currentDate()),
        .folder = m_startFolder.isEmpty() ? defaultStartFolder() : m_startFolder,
        // In the order of Format.
        .nameFilters = {catalogue().exportWorkbookFilter(), catalogue().exportCsvFilter()},
        .addExtension = true};
    m_choosing = true;
    QCoro::Task<FileDialogs::SaveFileChoice> asking = FileDialogs::chooseSaveFile(this, request);
    const FileDialogs::SaveFileChoice choice = co_await std::move(asking);
    // After the await no member may be touched until this check, because the object may have gone
    // while the dialog was open.
    if (!self)
        co_return std::nullopt;
    m_choosing = false;
    if (choice.path.isEmpty())
        co_return std::nullopt;
    // Index 1 is the CSV entry of nameFilters above; reordering that list means changing this
    // test.
    const Format fileType = choice.nameFilterIndex == 1 ? Format::Csv : Format::Workbook;
    co_return begin({.path = choice.path, .format = formatFor(choice.path, fileType)});
}

std::optional<ListExport::Target> ListExport::startTo(const QString &path) {
    if (m_choosing)
        return std::nullopt;
    return begin({.path = path, .format = formatFor(path, Format::Workbook)});
}

std::optional<ListExport::Target> ListExport::begin(Target target) {
    if (m_running)
        return std::nullopt;
    // Each run gets its own block, so counts and a cancel flag from an earlier run cannot leak
    // into this one.
    m_shared = std::make_shared<Shared>();
    m_fetching = false;
    m_running = true;
    setProgress(0);
    Q_EMIT runningChanged();
    Q_EMIT cancelRequestedChanged();
    return target;
}

// Fetching fills the bar up to fetchShare: 30 of 120 rows gives 0.8 * 0.25 = 0.2. An unknown or
// zero total shows 0, and done beyond total is capped.
void ListExport::setFetched(qint64 done, qint64 total) {
    if (!m_running)
        return;
    m_fetching = true;
    setProgress(total > 0 ? fetchShare * double(std::min(done, total)) / double(total) : 0);
}

// Needs a live m_shared. With 50 of 200 rows written, the result is 0.25, or 0.8 + 0.2 * 0.25 =
// 0.85 if rows were fetched first. Until the worker has set the total, the written part counts as
// 0.
double ListExport::writtenProgress() const {
    const qint64 total = m_shared->total;
    const double written = total > 0 ? double(std::min<qint64>(m_shared->written, total)) / double(total) : 0;
    return m_fetching ? fetchShare + (1 - fetchShare) * written : written;
}

QCoro::Task<> ListExport::run(QString listName, std::optional<QString> path,
                              std::function<TableMaker()> rowsNow) {
    QPointer<ListExport> self(this);
    QCoro::Task<std::optional<Target>> starting = start(std::move(listName), std::move(path));
    const std::optional<Target> target = co_await std::move(starting);
    if (!self || !target)
        co_return;
    // rowsNow() is called only once the target is known, so it captures the rows as they are after
    // the dialog closes. The TableMaker it returns runs later, on the worker.
    QCoro::Task<> writing = write(*target, rowsNow());
    co_await std::move(writing);
}

QCoro::Task<std::optional<ListExport::Target>> ListExport::start(QString listName,
                                                                 std::optional<QString> path) {
    if (path)
        co_return startTo(*path);
    QCoro::Task<std::optional<Target>> choosing = chooseTarget(std::move(listName));
    co_return co_await std::move(choosing);
}

QCoro::Task<> ListExport::write(Target target, TableMaker makeTable) {
    if (!m_running || !m_shared)
        co_return;
    QPointer<ListExport> self(this);
    // This copy keeps the block alive for the worker even if the ListExport is destroyed.
    const std::shared_ptr<Shared> shared = m_shared;
    // Read here rather than in the closure, so the worker does not touch the localization objects.
    const QChar separator = csvSeparatorFor(catalogue().localeName());
    // Runs on the worker and uses only captured values, never a member. A cancel that came before
    // it started skips building the table.
    auto writeFile = [shared, target, separator, makeTable = std::move(makeTable)]() -> ExportResult {
        if (shared->cancelled)
            return {.failure = ExportResult::Failure::Cancelled};
        const ExportTable table = makeTable();
        // Set before the writer starts, so that the polled row count has a total to be divided by.
        shared->total = table.rows.size();
        const ExportControl control{.progress = [shared](qsizetype rows) { shared->written = rows; },
                                    .cancelled = [shared] { return shared->cancelled.load(); }};
        return target.format == Format::Csv ? writeCsv(table, target.path, separator, control)
                                            : writeXlsx(table, target.path, control);
    };
    m_poll.start();
    QCoro::Task<ExportResult> writing = onWorker(std::move(writeFile));
    Outcome<ExportResult> written = co_await capture(std::move(writing));
    // takeValue() is valid only on success; the empty result stands in after a failure and is not
    // used by that branch.
    const ExportResult result = written.failed() ? ExportResult{} : written.takeValue();
    if (written.failed()) {
        // Making the table failed (no memory left): the writer never began, there is no file.
        Messages::instance()->showFailure(written.exception());
    } else if (result.succeeded()) {
        Messages::instance()->show(
            catalogue().exportDone(result.rowsWritten, QFileInfo(target.path).fileName()));
    } else {
        // The technical detail goes to the log, while the user gets the text made from the result.
        if (!result.detail.isEmpty())
            qCWarning(lcListExport).noquote() << "Export to" << target.path << "failed:" << result.detail;
        Messages::instance()->show(exportFailureText(result, target.path, catalogue()));
    }
    // The list's screen may have gone meanwhile: the file is written and the message shown all
    // the same.
    if (self)
        finish();
}

// Ends a run that will not reach write(), for example when fetching its rows fails. A requested
// cancel takes precedence over the failure, and with neither the run ends silently. The message is
// chosen before finish() drops the shared flag.
void ListExport::abandon(const std::exception_ptr &failure) {
    if (!m_running)
        return;
    if (isCancelRequested())
        Messages::instance()->show(catalogue().exportCancelled());
    else if (failure)
        Messages::instance()->showFailure(failure);
    finish();
}

// Only raises the flag; the run stays active until the worker notices it or abandon() is called.
// Repeated calls do nothing, so the signal is sent once.
void ListExport::cancel() {
    if (!m_running || !m_shared || m_shared->cancelled)
        return;
    m_shared->cancelled = true;
    Q_EMIT cancelRequestedChanged();
}

// All state is reset before the signals go out, so their receivers see an idle object. Resetting
// m_shared releases only this side's reference.
void ListExport::finish() {
    m_poll.stop();
    m_shared.reset();
    m_fetching = false;
    m_running = false;
    setProgress(0);
    Q_EMIT runningChanged();
    Q_EMIT cancelRequestedChanged();
}

void ListExport::setProgress(double progress) {
    // qFuzzyCompare() compares relative to the values' size and is of little use near 0, where a
    // run starts and ends; adding 1 to both sides avoids that.
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}
