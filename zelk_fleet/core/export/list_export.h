#pragma once
// A list's export to a spreadsheet file, the same for every list screen: the save dialog (a
// workbook or CSV, by the extension typed or else the file type chosen), the table made and
// written on the worker thread with its progress, then the snackbar: how many rows went to
// which file, or why none did.
//
//     QCoro::Task<> MachinesListController::exportListTask(std::optional<QString> path) {
//         return m_export->run(u"Machines"_s, std::move(path), [this] {
//             return [rows = shownRows(), texts = texts()] { return tableOf(rows, texts); };
//         });
//     }
//
// The table is made by the function given, on the worker thread, from the plain values it holds
// (rows copied from the list as it is shown when the export starts, the texts of the catalogue
// in effect): a large list never holds the window's thread. A list whose rows come from the
// server page by page takes the two steps itself (start, then write), fetching them between,
// telling how far it got (setFetched) and stopping once cancelRequested; a failed fetch ends the
// export with abandon().
//
// One export at a time per list: while one runs, chooseTarget and startTo give nothing (Ctrl+E
// pressed twice). The export goes on when the list's screen is left; its message still shows.

#include "core/export/table_export.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ListExport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A list's controller provides it")
    // From the chosen target to the message.
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    // How far it got, 0 to 1.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool cancelRequested READ isCancelRequested NOTIFY cancelRequestedChanged)

public:
    enum class Format { Workbook, Csv };
    Q_ENUM(Format)

    struct Target {
        QString path;
        Format format = Format::Workbook;
    };

    // Makes the table on the worker thread from the values it holds.
    using TableMaker = std::function<ExportTable()>;

    explicit ListExport(QObject *parent = nullptr);

    bool isRunning() const { return m_running; }
    double progress() const { return m_progress; }
    bool isCancelRequested() const { return m_shared && m_shared->cancelled; }

    // The format of a file of that path: by its extension (".xlsx", ".csv", in any case), else the
    // one of the dialog's file type.
    static Format formatFor(const QString &path, Format fileType);
    // What the dialog proposes: "Machines 2027-01-03.xlsx".
    static QString suggestedName(const QString &listName, const QDate &day);
    // The folder the dialog opens in (the downloads folder, else the documents folder, unless set).
    void setStartFolder(QString folder) { m_startFolder = std::move(folder); }

    // The save dialog (none when a path is given), then the table that rowsNow() gives the maker
    // of once the file is chosen, written there: the rows as the list shows them at that moment.
    QCoro::Task<> run(QString listName, std::optional<QString> path, std::function<TableMaker()> rowsNow);

    // The save dialog, proposing listName and today's date; the export runs from the path
    // chosen on. Nothing while one runs or when the dialog is cancelled.
    QCoro::Task<std::optional<Target>> chooseTarget(QString listName);
    // The export to path runs, without a dialog (tests, a path known already), its format by
    // the extension (else a workbook); nothing while one runs.
    std::optional<Target> startTo(const QString &path);
    // startTo(path) when a path is given, else chooseTarget(listName).
    QCoro::Task<std::optional<Target>> start(QString listName, std::optional<QString> path);

    // A list that fetches its rows first: done of total fetched (the first part of the progress).
    void setFetched(qint64 done, qint64 total);
    // Makes the table on the worker thread, writes it to target there, and says how it went.
    QCoro::Task<> write(Target target, TableMaker makeTable);
    // Ends a running export before anything was written: the message of the cancel when one was
    // asked for, else the failure snackbar for failure (none without one).
    void abandon(const std::exception_ptr &failure = nullptr);

    // The progress's cancel button: the export stops before its next row, no file is written.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void runningChanged();
    void progressChanged();
    void cancelRequestedChanged();

private:
    // What the worker and this object share while a table is written: the rows written and to
    // write, and the cancel.
    struct Shared {
        std::atomic<qint64> written = 0;
        std::atomic<qint64> total = 0;
        std::atomic<bool> cancelled = false;
    };

    std::optional<Target> begin(Target target);
    void finish();
    void setProgress(double progress);
    // The share of the bar the rows written take: all of it, or what the fetch left.
    double writtenProgress() const;

    bool m_running = false;
    // The save dialog is open.
    bool m_choosing = false;
    bool m_fetching = false;
    double m_progress = 0;
    QString m_startFolder;
    // The running export's; none between exports.
    std::shared_ptr<Shared> m_shared;
    QTimer m_poll;
};
