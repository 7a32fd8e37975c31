#pragma once
// Writing a list as the user sees it to a spreadsheet file: a plain table of header texts and
// rows of cells, and two writers, one for workbooks (.xlsx) and one for CSV.
//
//     ExportTable table{.sheetName = u"Machines"_s, .headers = {serial, client, installed}};
//     table.rows.push_back({machine.serial, clientName, machine.installedAt});
//     ExportResult written = co_await onWorker(writeXlsx, std::move(table), path, control);
//     if (!written.succeeded())
//         Messages::instance()->show(exportFailureText(written, path, *l10n->app()));
//
// Both writers write to a temporary file beside the target and put it in the target's place
// only once everything is written: a failure or a cancel leaves the target as it was (absent,
// or the previous file) and no temporary file. They never throw for a failure of the file; the
// result says what went wrong. They touch no QObject and may run on the worker thread; the
// control's functions are then called on that thread.
//
// A text cell never becomes a formula in a spreadsheet program: the workbook writes every text
// as a string cell, and the CSV writer puts an apostrophe before a text that starts with one of
// the characters that begin a formula ("=", "+", "-", "@").

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

class AppLocalizations;

// One cell: empty, a text, a number or a date-time.
class ExportCell {
public:
    ExportCell() = default;
    ExportCell(QString text)
        : m_value(std::move(text)) {}
    ExportCell(double number)
        : m_value(number) {}
    ExportCell(int number)
        : m_value(double(number)) {}
    ExportCell(qint64 number)
        : m_value(double(number)) {}
    // No cell of its own for a yes or no: the caller writes the text the list shows.
    ExportCell(bool) = delete;
    // An empty cell for no number.
    ExportCell(std::optional<double> number) {
        if (number)
            m_value = *number;
    }
    // A date-time is written as the local date and time it stands for, as the app shows it;
    // an invalid one as an empty cell.
    ExportCell(QDateTime dateTime) {
        if (dateTime.isValid())
            m_value = std::move(dateTime);
    }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isDateTime() const { return std::holds_alternative<QDateTime>(m_value); }
    const QString &text() const { return std::get<QString>(m_value); }
    double number() const { return std::get<double>(m_value); }
    const QDateTime &dateTime() const { return std::get<QDateTime>(m_value); }

private:
    std::variant<std::monostate, QString, double, QDateTime> m_value;
};

using ExportRow = QList<ExportCell>;

struct ExportTable {
    // The workbook's sheet name; characters a sheet name may not hold are dropped and it is cut
    // to 31 characters. Empty: "Sheet1". The CSV writer ignores it.
    QString sheetName;
    // The texts of the header row, one per column.
    QStringList headers;
    // The rows, each as long as the header (a shorter row ends with empty cells).
    QList<ExportRow> rows;
};

// What a caller learns while a writer runs. Both may be left empty.
struct ExportControl {
    // Called with the number of rows written so far, every progressStep rows and at the end (once
    // for a count that ends a step; 0 for no rows).
    std::function<void(qsizetype rowsWritten)> progress;
    // Asked before each row and once more before the file is put in place: true stops the
    // writer, which then leaves no file.
    std::function<bool()> cancelled;
    qsizetype progressStep = 1000;
};

struct ExportResult {
    enum class Failure {
        None,
        Cancelled,
        // The target's folder does not exist (any more).
        FolderMissing,
        // The file cannot be made in the target's folder: no permission, the target is a folder.
        CannotCreate,
        // Writing failed on the way: the disk is full, the device went away.
        WriteFailed,
        // More rows than a workbook sheet holds (1,048,576 with the header).
        TooManyRows,
    };

    Failure failure = Failure::None;
    // The system's or the workbook library's own words about the failure, for the log.
    QString detail;
    // The rows written (the header not counted); all of them on success.
    qsizetype rowsWritten = 0;

    bool succeeded() const { return failure == Failure::None; }
};

// Writes table to path as a workbook of one sheet: the header row bold and frozen, each column
// as wide as its longest text (up to a limit), texts as string cells, numbers as numbers,
// date-times as date cells shown in the reader's date and time format.
ExportResult writeXlsx(const ExportTable &table, const QString &path, const ExportControl &control = {});

// Writes table to path as CSV (RFC 4180): UTF-8 with a byte-order mark, so that spreadsheet
// programs read accents, fields separated by separator, a field holding the separator, a quote
// or a line break in quotes with its quotes doubled, CRLF after each line. Numbers are written
// with a decimal comma when the separator is ";" (the convention of the locales that separate
// with it, whose decimal mark is the comma), else with a decimal point; date-times as
// "yyyy-MM-dd HH:mm:ss", which spreadsheet programs of every locale read as date-times.
ExportResult writeCsv(const ExportTable &table, const QString &path, QChar separator,
                      const ExportControl &control = {});

// The separator spreadsheet programs of that interface language expect: ";" for French ("fr",
// "fr-CA", "fr_FR"), "," for every other.
QChar csvSeparatorFor(const QString &languageCode);

// The text the user is shown for a failed export to path, in the catalogue's language: the
// cancel alone, or the file's name and the reason.
QString exportFailureText(const ExportResult &result, const QString &path, const AppLocalizations &texts);
