#include "core/export/table_export.h"

#include "l10n/app_localizations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The rows of a sheet, the header's included.
constexpr qsizetype kMaxSheetRows = 1048576;
// The characters of a string cell.
constexpr qsizetype kMaxCellText = 32767;
// The widest column, in characters; a long remark does not push the next columns off screen.
constexpr int kMaxColumnWidth = 60;
constexpr int kMinColumnWidth = 6;
// What a date-time cell shows ("2027-01-03 14:05"), for its column's width.
constexpr int kDateTimeWidth = 16;
// The bytes of CSV gathered before each write to the file.
constexpr qsizetype kCsvChunk = 256 * 1024;

bool isCancelled(const ExportControl &control) {
    return control.cancelled && control.cancelled();
}

// Every step rows, and at the end unless the last step said it already.
void reportProgress(const ExportControl &control, qsizetype rowsWritten, bool last) {
    if (!control.progress)
        return;
    const qsizetype step = std::max<qsizetype>(1, control.progressStep);
    const bool stepEnds = rowsWritten > 0 && rowsWritten % step == 0;
    if (last ? !stepEnds : stepEnds)
        control.progress(rowsWritten);
}

ExportResult failure(ExportResult::Failure kind, QString detail, qsizetype rowsWritten = 0) {
    return {.failure = kind, .detail = std::move(detail), .rowsWritten = rowsWritten};
}

// Why the temporary file beside path could not be opened.
ExportResult openFailure(const QString &path, const QSaveFile &file) {
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists())
        return failure(ExportResult::Failure::FolderMissing, u"No folder "_s + folder.path());
    return failure(ExportResult::Failure::CannotCreate,
                   u"Cannot write "_s + path + u": "_s + file.errorString());
}

// A text that a spreadsheet program would read as the start of a formula; a tab or a carriage
// return first may be dropped on import, leaving the formula's first character in front.
bool looksLikeFormula(const QString &text) {
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
           first == u'\r';
}

// A number as "1234.5", never in exponent form, with the shortest digits that read back the same.
QString numberText(double number, QChar decimalMark) {
    if (!std::isfinite(number))
        return QString();
    QString text = QString::number(number, 'f', QLocale::FloatingPointShortest);
    if (decimalMark != u'.')
        text.replace(u'.', decimalMark);
    return text;
}

// The width of the widest line of text, in characters as the user counts them.
int textWidth(const QString &text) {
    int widest = 0;
    int current = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r') {
            current = 0;
            continue;
        }
        if (!c.isLowSurrogate())
            widest = std::max(widest, ++current);
    }
    return widest;
}

// ---- CSV

void appendCsvField(QString &line, const ExportCell &cell, QChar separator, QChar decimalMark) {
    if (cell.isNumber()) {
        line += numberText(cell.number(), decimalMark);
        return;
    }
    if (cell.isDateTime()) {
        line += cell.dateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        return;
    }
    if (!cell.isText())
        return;
    const QString &text = cell.text();
    const QString guard = looksLikeFormula(text) ? u"'"_s : QString();
    const bool quoted =
        text.contains(separator) || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quoted) {
        line += guard + text;
        return;
    }
    QString doubled = text;
    doubled.replace(u'"', u"\"\""_s);
    line += u'"' + guard + doubled + u'"';
}

void appendCsvLine(QString &out, const ExportRow &row, qsizetype columns, QChar separator,
                   QChar decimalMark) {
    const qsizetype fields = std::max(columns, row.size());
    for (qsizetype i = 0; i < fields; ++i) {
        if (i > 0)
            out += separator;
        if (i < row.size())
            appendCsvField(out, row.at(i), separator, decimalMark);
    }
    out += u"\r\n"_s;
}

// Writes what out holds to file and empties it; false when the file refused some of it.
bool flushTo(QSaveFile &file, QString &out) {
    const QByteArray bytes = out.toUtf8();
    out.clear();
    return file.write(bytes) == bytes.size();
}

// ---- Workbook

// The sheet name a workbook accepts: none of []:*?/\, no apostrophe at either end, 31 characters.
QString sheetNameFrom(const QString &wanted) {
    QString name;
    for (const QChar c : wanted) {
        if (!u"[]:*?/\\"_s.contains(c) && c.category() != QChar::Other_Control)
            name += c;
    }
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    if (name.size() > 31) {
        name.truncate(31);
        if (name.back().isHighSurrogate())
            name.chop(1);
    }
    return name.trimmed().isEmpty() ? u"Sheet1"_s : name;
}

// A character the sheet's XML cannot carry: control characters but tab and line breaks (the
// library would write them in an escaped form that not every reader decodes), U+FFFE and U+FFFF
// (which would make the whole sheet unreadable).
bool unfitForSheet(QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
}

// A text as a string cell holds it: without the characters above, cut to a cell's length,
// never inside a character.
QByteArray cellText(const QString &text) {
    QString cell = text;
    if (std::any_of(text.cbegin(), text.cend(), unfitForSheet))
        cell.removeIf(unfitForSheet);
    qsizetype length = std::min(cell.size(), kMaxCellText);
    if (length < cell.size() && cell.at(length - 1).isHighSurrogate())
        --length;
    cell.truncate(length);
    // A workbook reads "_x0041_" in a string as the character it names ("A"): the text's own
    // underscore is written as such an escape, so the text reads back as it was.
    if (cell.contains(u"_x"_s, Qt::CaseInsensitive))
        cell.replace(QRegularExpression(u"_([xX][0-9A-Fa-f]{4}_)"_s), u"_x005F_\\1"_s);
    return cell.toUtf8();
}

// Closes a workbook however the writer ends; closing writes the file, into the work folder.
struct WorkbookCloser {
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookCloser>;

QString libraryError(const char *what, lxw_error error) {
    return QString::fromLatin1(what) + u": "_s + QString::fromUtf8(lxw_strerror(error));
}

// Copies the file at from into to; false when either side failed.
bool copyInto(const QString &from, QSaveFile &to, QString *reason) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *reason = u"Cannot read the workbook made: "_s + source.errorString();
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFileDevice::NoError) {
            *reason = u"Cannot read the workbook made: "_s + source.errorString();
            return false;
        }
        if (to.write(block) != block.size()) {
            *reason = to.errorString();
            return false;
        }
    }
    return true;
}

} // namespace

ExportResult writeCsv(const ExportTable &table, const QString &path, QChar separator,
                      const ExportControl &control) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return openFailure(path, file);
    const QChar decimalMark = separator == u';' ? u',' : u'.';
    const qsizetype columns = table.headers.size();

    QString out;
    out.reserve(kCsvChunk + 4096);
    out += QChar(char16_t(0xFEFF)); // the byte-order mark, EF BB BF in UTF-8
    ExportRow header;
    header.reserve(columns);
    for (const QString &text : table.headers)
        header.append(text);
    appendCsvLine(out, header, columns, separator, decimalMark);

    qsizetype written = 0;
    for (const ExportRow &row : table.rows) {
        if (isCancelled(control)) {
            file.cancelWriting();
            return failure(ExportResult::Failure::Cancelled, QString(), written);
        }
        appendCsvLine(out, row, columns, separator, decimalMark);
        if (out.size() >= kCsvChunk && !flushTo(file, out))
            return failure(ExportResult::Failure::WriteFailed,
                           u"Cannot write "_s + path + u": "_s + file.errorString(), written);
        ++written;
        reportProgress(control, written, false);
    }
    if (!flushTo(file, out))
        return failure(ExportResult::Failure::WriteFailed,
                       u"Cannot write "_s + path + u": "_s + file.errorString(), written);
    if (isCancelled(control)) {
        file.cancelWriting();
        return failure(ExportResult::Failure::Cancelled, QString(), written);
    }
    if (!file.commit())
        return failure(ExportResult::Failure::WriteFailed,
                       u"Cannot write "_s + path + u": "_s + file.errorString(), written);
    reportProgress(control, written, true);
    return {.rowsWritten = written};
}

ExportResult writeXlsx(const ExportTable &table, const QString &path, const ExportControl &control) {
    if (table.rows.size() >= kMaxSheetRows)
        return failure(ExportResult::Failure::TooManyRows,
                       QString::number(table.rows.size()) + u" rows, a sheet holds "_s +
                           QString::number(kMaxSheetRows - 1) + u" below its header"_s);
    // Opened first, so that a missing folder is said before any work.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return openFailure(path, target);

    // The library writes the workbook to a file it names itself: it is made in a folder of
    // its own, then copied into the temporary file beside the target.
    QTemporaryDir work;
    if (!work.isValid())
        return failure(ExportResult::Failure::WriteFailed, u"No temporary folder: "_s + work.errorString());
    const QString workPath = work.filePath(u"workbook.xlsx"_s);
    const QByteArray workFile = QFile::encodeName(workPath);
    QByteArray workFolder = QFile::encodeName(work.path());

    // Rows are written in order and each goes to the library's temporary file at once, so the
    // memory it needs does not grow with the rows.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = workFolder.data();
    WorkbookHandle workbook(workbook_new_opt(workFile.constData(), &options));
    if (!workbook)
        return failure(ExportResult::Failure::WriteFailed, u"The workbook could not be started"_s);
    const QByteArray sheetName = sheetNameFrom(table.sheetName).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), sheetName.constData());
    if (!sheet)
        return failure(ExportResult::Failure::WriteFailed, u"The sheet could not be added"_s);
    lxw_format *bold = workbook_add_format(workbook.get());
    format_set_bold(bold);
    // The built-in date-time format 22, which spreadsheet programs show in the reader's own
    // order of day, month and year.
    lxw_format *dateTime = workbook_add_format(workbook.get());
    format_set_num_format_index(dateTime, 22);

    const qsizetype columns = table.headers.size();
    QList<int> widths(columns, 0);
    auto widen = [&widths](qsizetype column, int width) {
        if (column >= widths.size())
            widths.resize(column + 1, 0);
        widths[column] = std::max(widths[column], width);
    };

    worksheet_freeze_panes(sheet, 1, 0);
    for (qsizetype column = 0; column < columns; ++column) {
        const QString &text = table.headers.at(column);
        const lxw_error error =
            worksheet_write_string(sheet, 0, lxw_col_t(column), cellText(text).constData(), bold);
        if (error != LXW_NO_ERROR)
            return failure(ExportResult::Failure::WriteFailed, libraryError("Header", error));
        // Bold letters take about a tenth more room.
        widen(column, textWidth(text) + (textWidth(text) + 9) / 10);
    }

    qsizetype written = 0;
    for (const ExportRow &row : table.rows) {
        if (isCancelled(control))
            return failure(ExportResult::Failure::Cancelled, QString(), written);
        const lxw_row_t r = lxw_row_t(written + 1);
        for (qsizetype column = 0; column < row.size(); ++column) {
            const ExportCell &cell = row.at(column);
            const lxw_col_t c = lxw_col_t(column);
            lxw_error error = LXW_NO_ERROR;
            if (cell.isText()) {
                // A string cell, whatever its first character: never a formula.
                error = worksheet_write_string(sheet, r, c, cellText(cell.text()).constData(), nullptr);
                widen(column, textWidth(cell.text()));
            } else if (cell.isNumber()) {
                if (std::isfinite(cell.number()))
                    error = worksheet_write_number(sheet, r, c, cell.number(), nullptr);
                widen(column, int(numberText(cell.number(), u'.').size()));
            } else if (cell.isDateTime()) {
                const QDateTime local = cell.dateTime().toLocalTime();
                const QDate date = local.date();
                const QTime time = local.time();
                lxw_datetime value{.year = date.year(),
                                   .month = date.month(),
                                   .day = date.day(),
                                   .hour = time.hour(),
                                   .min = time.minute(),
                                   .sec = time.second() + time.msec() / 1000.0};
                error = worksheet_write_datetime(sheet, r, c, &value, dateTime);
                widen(column, kDateTimeWidth);
            }
            if (error != LXW_NO_ERROR)
                return failure(ExportResult::Failure::WriteFailed, libraryError("Row", error), written);
        }
        ++written;
        reportProgress(control, written, false);
    }
    for (qsizetype column = 0; column < widths.size(); ++column) {
        const int width = std::clamp(widths.at(column) + 2, kMinColumnWidth, kMaxColumnWidth);
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }

    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR)
        return failure(ExportResult::Failure::WriteFailed, libraryError("Workbook", closed), written);
    QString reason;
    if (!copyInto(workPath, target, &reason))
        return failure(ExportResult::Failure::WriteFailed, u"Cannot write "_s + path + u": "_s + reason,
                       written);
    if (isCancelled(control)) {
        target.cancelWriting();
        return failure(ExportResult::Failure::Cancelled, QString(), written);
    }
    if (!target.commit())
        return failure(ExportResult::Failure::WriteFailed,
                       u"Cannot write "_s + path + u": "_s + target.errorString(), written);
    reportProgress(control, written, true);
    return {.rowsWritten = written};
}

QChar csvSeparatorFor(const QString &languageCode) {
    return QLocale(languageCode).language() == QLocale::French ? u';' : u',';
}

QString exportFailureText(const ExportResult &result, const QString &path, const AppLocalizations &texts) {
    using Failure = ExportResult::Failure;
    QString reason;
    switch (result.failure) {
    case Failure::None:
        return QString();
    case Failure::Cancelled:
        return texts.exportCancelled();
    case Failure::FolderMissing:
        reason = texts.exportFolderMissing();
        break;
    case Failure::CannotCreate:
        reason = texts.exportCannotCreate();
        break;
    case Failure::WriteFailed:
        reason = texts.exportWriteFailed();
        break;
    case Failure::TooManyRows:
        reason = texts.exportTooManyRows();
        break;
    }
    return texts.exportFailed(QFileInfo(path).fileName(), reason);
}
