// The spreadsheet writers against the files they write, read back: CSV by a reader of the format
// written here, workbooks by a spreadsheet reader in Python (exported_files.h).
// Failures and cancels leave no file and no temporary file.

#include "core/export/table_export.h"

#include "exported_files.h"

#include "l10n/app_localizations.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace ExportedFiles;

// Registered with the meta-type system so that both types can be columns of the test tables:
// addColumn and QFETCH carry them as QVariant.
Q_DECLARE_METATYPE(ExportCell)
Q_DECLARE_METATYPE(ExportResult::Failure)

namespace {

// Month, day, minutes and seconds below ten show that each keeps its leading zero, and an hour
// after noon shows a 24-hour clock. It is local time, and the same clock reading is expected back
// from both formats.
const QDateTime kVisitTime(QDate(2027, 1, 3), QTime(14, 5, 9));

// Row 8 holds "SN-8" and "Client 1", as the clients repeat after seven. With 0 rows the table has
// its header alone.
ExportTable tableOf(qsizetype rows) {
    ExportTable table{.sheetName = u"Machines"_s, .headers = {u"Serial"_s, u"Client"_s}};
    // The explicit QString makes each joined text a plain string before it becomes a cell, also
    // where operator+ yields a string builder.
    for (qsizetype i = 0; i < rows; ++i)
        table.rows.push_back(
            {QString(u"SN-"_s + QString::number(i)), QString(u"Client "_s + QString::number(i % 7))});
    return table;
}

using Writer = std::function<ExportResult(const ExportTable &, const QString &, const ExportControl &)>;

// Gives both formats one signature, so that a test can run the same rows against either. Any name
// but "xlsx" yields the CSV writer, so the data rows must spell the format exactly.
Writer writerFor(const QString &format) {
    if (format == u"xlsx"_s)
        return [](const ExportTable &table, const QString &path, const ExportControl &control) {
            return writeXlsx(table, path, control);
        };
    return [](const ExportTable &table, const QString &path, const ExportControl &control) {
        // The tests that go through here don't look at separators, so a comma serves them all.
        return writeCsv(table, path, u',', control);
    };
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase first, and calls each _data
// slot before the test of the same name. xlsxHeaderAndSheet and xlsxCells depend on the workbook
// that initTestCase leaves in the members.
class TestTableExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void csvFields_data();
    void csvFields();
    void csvWholeFile_data();
    void csvWholeFile();
    void csvSeparatorForLanguage_data();
    void csvSeparatorForLanguage();
    void xlsxHeaderAndSheet();
    void xlsxCells_data();
    void xlsxCells();
    void xlsxColumnWidths();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void tooManyRowsForASheet();
    void progress_data();
    void progress();
    void failureTexts_data();
    void failureTexts();

private:
    // Shared by the tests that write a single file under a name of their own, and deleted with the
    // test object. failuresLeaveNoFile makes its own folder, as it compares whole listings.
    QTemporaryDir m_folder;
    // The workbook of the xlsxCells rows, written once and read back once.
    QJsonObject m_workbook;
    // Case names in the order written: the name at index n stands in row n + 1 of the sheet, below
    // the header.
    QStringList m_cellCases;
};

// One case per row of a workbook: its text, its cell, what the reader gives back.
struct XlsxCase {
    // Serves as the test's row name, as the text of column 0 and as the key that finds the row
    // again, so it must be unique: a second case of the same name would be compared with the first
    // one's row.
    const char *name;
    ExportCell cell;
    // The reader's letter for the cell: "s" for text, "d" for a date-time, "n" for a number and
    // also for a cell without a value.
    QString type;
    // Null stands for a cell without a value.
    QJsonValue value;
};

// Called once to write the workbook and once to list the expectations, so both sides stay in step.
// A new case needs an entry here and nothing else.
static QList<XlsxCase> xlsxCases() {
    return {
        {"text", u"Brewmaster 3000"_s, u"s"_s, u"Brewmaster 3000"_s},
        {"non-ASCII text", u"Café Müller – 東京 😀"_s, u"s"_s, u"Café Müller – 東京 😀"_s},
        {"text with a line break", u"Hall\nfloor 2"_s, u"s"_s, u"Hall\nfloor 2"_s},
        {"formula-looking text =", u"=SUM(A1:A9)"_s, u"s"_s, u"=SUM(A1:A9)"_s},
        {"formula-looking text +", u"+33 1 23 45 67 89"_s, u"s"_s, u"+33 1 23 45 67 89"_s},
        {"formula-looking text -", u"-2+3"_s, u"s"_s, u"-2+3"_s},
        {"formula-looking text @", u"@SUM(1)"_s, u"s"_s, u"@SUM(1)"_s},
        {"number", 48.8566, u"n"_s, 48.8566},
        {"negative number", -3.5, u"n"_s, -3.5},
        {"whole number", 100000, u"n"_s, 100000},
        {"no number", std::optional<double>(), u"n"_s, QJsonValue::Null},
        {"date-time", kVisitTime, u"d"_s, u"2027-01-03T14:05:09.000"_s},
        {"empty", ExportCell(), u"n"_s, QJsonValue::Null},
        // Server text may hold any character: the sheet stays readable.
        {"text longer than a cell holds", QString(40000, u'x'), u"s"_s, QString(32767, u'x')},
        {"characters XML cannot hold", u"a\u0001b\uFFFEc\uFFFFd"_s, u"s"_s, u"abcd"_s},
        // Its underscores written as escapes (see xlsxHeaderAndSheet), so that a spreadsheet
        // program reads it as typed; this reader leaves a sheet's own strings as written.
        {"text that reads as a character's escape", u"_x0041_ and _X00e9_"_s, u"s"_s,
         u"_x005F_x0041_ and _x005F_X00e9_"_s},
    };
}

// When a check fails here, Qt Test skips the test functions, so none of them runs against a
// workbook that was not written or read.
void TestTableExport::initTestCase() {
    QVERIFY(m_folder.isValid());
    // Column 0 names the case, column 1 holds its cell.
    ExportTable table{.sheetName = u"Cells"_s, .headers = {u"Case"_s, u"Cell"_s}};
    // Both lists grow in the same loop, which keeps the index in m_cellCases tied to the row in
    // the sheet.
    for (const XlsxCase &c : xlsxCases()) {
        table.rows.push_back({QString::fromUtf8(c.name), c.cell});
        m_cellCases << QString::fromUtf8(c.name);
    }
    const QString path = m_folder.filePath(u"cells.xlsx"_s);
    QVERIFY(writeXlsx(table, path).succeeded());
    m_workbook = readXlsx(path);
    // An empty object counts as a failed read; without this check the tests would fail one by one
    // on missing values instead.
    QVERIFY2(!m_workbook.isEmpty(), "the workbook could not be read back");
}

// The two expectations differ just by the quoting: quotes around a field vanish on reading, while
// the apostrophe put before a formula is part of the text and stays.
void TestTableExport::csvFields_data() {
    QTest::addColumn<ExportCell>("cell");
    QTest::addColumn<QString>("separator");
    // The field as it stands in the file, then as a spreadsheet program reads it.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");

    // Strings of one character, as the column is a QString; the test takes the character with
    // front().
    const QString comma = u","_s;
    const QString semicolon = u";"_s;
    QTest::newRow("plain text") << ExportCell(u"Brewmaster"_s) << comma << u"Brewmaster"_s << u"Brewmaster"_s;
    QTest::newRow("the separator inside: quoted")
        << ExportCell(u"Dupont, Paris"_s) << comma << u"\"Dupont, Paris\""_s << u"Dupont, Paris"_s;
    QTest::newRow("a comma under ';': as is")
        << ExportCell(u"Dupont, Paris"_s) << semicolon << u"Dupont, Paris"_s << u"Dupont, Paris"_s;
    QTest::newRow("a semicolon under ';': quoted")
        << ExportCell(u"A; B"_s) << semicolon << u"\"A; B\""_s << u"A; B"_s;
    QTest::newRow("a semicolon under ',': as is") << ExportCell(u"A; B"_s) << comma << u"A; B"_s << u"A; B"_s;
    QTest::newRow("quotes: doubled, quoted")
        << ExportCell(u"the \"big\" one"_s) << comma << u"\"the \"\"big\"\" one\""_s << u"the \"big\" one"_s;
    QTest::newRow("a line break: quoted")
        << ExportCell(u"Hall\nfloor 2"_s) << comma << u"\"Hall\nfloor 2\""_s << u"Hall\nfloor 2"_s;
    // The break inside the field keeps both of its characters: it is neither shortened to LF nor
    // taken for the end of the row.
    QTest::newRow("a CRLF inside: quoted")
        << ExportCell(u"Hall\r\nfloor 2"_s) << semicolon << u"\"Hall\r\nfloor 2\""_s << u"Hall\r\nfloor 2"_s;
    QTest::newRow("non-ASCII") << ExportCell(u"Café Müller – 東京 😀"_s) << comma << u"Café Müller – 東京 😀"_s
                               << u"Café Müller – 東京 😀"_s;
    QTest::newRow("formula =: apostrophe")
        << ExportCell(u"=SUM(A1:A9)"_s) << comma << u"'=SUM(A1:A9)"_s << u"'=SUM(A1:A9)"_s;
    QTest::newRow("formula +: apostrophe")
        << ExportCell(u"+33 1 23 45"_s) << semicolon << u"'+33 1 23 45"_s << u"'+33 1 23 45"_s;
    QTest::newRow("formula -: apostrophe") << ExportCell(u"-2+3"_s) << comma << u"'-2+3"_s << u"'-2+3"_s;
    QTest::newRow("formula @: apostrophe")
        << ExportCell(u"@SUM(1)"_s) << comma << u"'@SUM(1)"_s << u"'@SUM(1)"_s;
    // The apostrophe goes in first, then the quoting: =HYPERLINK("x","y") gains its apostrophe,
    // its four quotes are doubled, and the whole is enclosed because it holds quotes and commas.
    // In the other order the apostrophe would stand outside the quotes.
    QTest::newRow("formula with the separator: apostrophe inside the quotes")
        << ExportCell(u"=HYPERLINK(\"x\",\"y\")"_s) << comma << u"\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""_s
        << u"'=HYPERLINK(\"x\",\"y\")"_s;
    // A tab calls for the apostrophe but not for quotes; the carriage return in the next case
    // calls for both, being a line break character.
    QTest::newRow("tab first: apostrophe")
        << ExportCell(u"\t=1+1"_s) << comma << u"'\t=1+1"_s << u"'\t=1+1"_s;
    QTest::newRow("carriage return first: apostrophe inside the quotes")
        << ExportCell(u"\r=1+1"_s) << comma << u"\"'\r=1+1\""_s << u"'\r=1+1"_s;
    // The first character decides: an equals sign after other text starts no formula.
    QTest::newRow("an equals sign further on: as is")
        << ExportCell(u"a=b"_s) << comma << u"a=b"_s << u"a=b"_s;
    QTest::newRow("number under ','") << ExportCell(48.8566) << comma << u"48.8566"_s << u"48.8566"_s;
    // The decimal comma needs no quotes here, since the separator is a semicolon.
    QTest::newRow("number under ';': decimal comma")
        << ExportCell(48.8566) << semicolon << u"48,8566"_s << u"48,8566"_s;
    // The apostrophe depends on the cell's type, not on its first character: the number -3.5 stays
    // as it is, while the text "-2+3" above gets one.
    QTest::newRow("negative number: no apostrophe") << ExportCell(-3.5) << comma << u"-3.5"_s << u"-3.5"_s;
    QTest::newRow("whole number") << ExportCell(100000) << semicolon << u"100000"_s << u"100000"_s;
    // QString::number with its default format would give 1e-05 here.
    QTest::newRow("small number: no exponent")
        << ExportCell(0.00001) << comma << u"0.00001"_s << u"0.00001"_s;
    // A missing number leaves the field empty rather than writing 0.
    QTest::newRow("no number") << ExportCell(std::optional<double>()) << comma << QString() << QString();
    QTest::newRow("date-time") << ExportCell(kVisitTime) << semicolon << u"2027-01-03 14:05:09"_s
                               << u"2027-01-03 14:05:09"_s;
    // An empty cell, an empty text and a missing number all look alike in the file: nothing
    // between the two separators.
    QTest::newRow("empty") << ExportCell() << comma << QString() << QString();
    QTest::newRow("empty text") << ExportCell(QString()) << comma << QString() << QString();
}

void TestTableExport::csvFields() {
    QFETCH(ExportCell, cell);
    QFETCH(QString, separator);
    QFETCH(QString, written);
    QFETCH(QString, read);

    // The field between two others, so that its ends show.
    const ExportTable table{.headers = {u"Before"_s, u"Field"_s, u"After"_s},
                            .rows = {{u"b"_s, cell, u"a"_s}}};
    const QString path = m_folder.filePath(u"field.csv"_s);
    // Each data row uses the same path, so the previous row's file goes first and cannot stand in
    // for one that was not written.
    QFile::remove(path);
    const ExportResult result = writeCsv(table, path, separator.front());
    QVERIFY(result.succeeded());
    // The header is not counted: one data row gives 1.
    QCOMPARE(result.rowsWritten, 1);

    // With "Dupont, Paris" under a comma, the second line is b,"Dupont, Paris",a and ends in CRLF
    // like the first. Comparing the whole text also shows that nothing follows the last row.
    const QString expected = u"Before"_s + separator + u"Field"_s + separator + u"After\r\n"_s + u"b"_s +
                             separator + written + separator + u"a\r\n"_s;
    const QByteArray bytes = contentsOf(path);
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding; without it
    // accented text may be read in a local code page. Its three bytes are cut off before the text
    // is compared.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    QCOMPARE(text, expected);
    const QList<QStringList> lines = readCsv(text, separator.front());
    // Header and one row: a line break inside the field must not add a third line.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1), (QStringList{u"b"_s, read, u"a"_s}));
}

void TestTableExport::csvWholeFile_data() {
    QTest::addColumn<QString>("separator");
    QTest::newRow("English: comma") << u","_s;
    QTest::newRow("French: semicolon") << u";"_s;
}

// The client of the first row holds both a comma and a semicolon, so it needs quotes under either
// separator, and the same expected table serves both data rows.
void TestTableExport::csvWholeFile() {
    QFETCH(QString, separator);
    const QChar sep = separator.front();
    ExportTable table{.headers = {u"Numéro de série"_s, u"Client"_s, u"Remarque"_s}};
    table.rows = {
        {u"SN-1"_s, u"Dupont; Fils, & Cie"_s, u"first\nsecond"_s},
        {u"SN-2"_s, u"\"Le Café\""_s}, // shorter than the header: ends with an empty field
        {u"=cmd|' /C calc'!A0"_s, u"Ørsted"_s, u"-"_s},
    };
    const QString path = m_folder.filePath(u"whole.csv"_s);
    QFile::remove(path);
    QVERIFY(writeCsv(table, path, sep).succeeded());

    const QByteArray bytes = contentsOf(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The mark stands once at the start and is not repeated with later lines.
    QCOMPARE(bytes.count("\xEF\xBB\xBF"), 1);
    QVERIFY(bytes.endsWith("\r\n"));
    // Every line break outside a field is CRLF: only the remark's own LF stands alone.
    QCOMPARE(bytes.count("\r\n"), 4);
    // Four line ends, of the header and three rows, each count one LF; the fifth is the LF within
    // "first\nsecond".
    QCOMPARE(bytes.count('\n'), 5);

    const QList<QStringList> lines = readCsv(QString::fromUtf8(bytes.mid(3)), sep);
    // As a spreadsheet program would read it: the short row is filled up to three fields, and a
    // lone "-" gets the apostrophe just like the longer formula.
    const QList<QStringList> expected = {
        {u"Numéro de série"_s, u"Client"_s, u"Remarque"_s},
        {u"SN-1"_s, u"Dupont; Fils, & Cie"_s, u"first\nsecond"_s},
        {u"SN-2"_s, u"\"Le Café\""_s, QString()},
        {u"'=cmd|' /C calc'!A0"_s, u"Ørsted"_s, u"'-"_s},
    };
    QCOMPARE(lines, expected);
}

// The region does not matter, whether joined by a hyphen or an underscore. The comma is the
// fallback, so "de" and an empty language get it too.
void TestTableExport::csvSeparatorForLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("separator");
    QTest::newRow("fr") << u"fr"_s << u";"_s;
    QTest::newRow("fr-CA") << u"fr-CA"_s << u";"_s;
    QTest::newRow("fr_FR") << u"fr_FR"_s << u";"_s;
    QTest::newRow("en") << u"en"_s << u","_s;
    QTest::newRow("en-GB") << u"en-GB"_s << u","_s;
    QTest::newRow("de") << u"de"_s << u","_s;
    QTest::newRow("none") << QString() << u","_s;
}

void TestTableExport::csvSeparatorForLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, separator);
    QCOMPARE(csvSeparatorFor(language), separator.front());
}

void TestTableExport::xlsxHeaderAndSheet() {
    // Comparing the whole array also shows that the workbook has no second sheet.
    QCOMPARE(m_workbook.value(u"sheets"_s).toArray(), QJsonArray{u"Cells"_s});
    // A2 is the first cell that scrolls, so row 1, the header, stays in sight.
    QCOMPARE(m_workbook.value(u"frozen"_s).toString(), u"A2"_s);
    // The default of -1 keeps a missing count from passing as zero formulas.
    QCOMPARE(m_workbook.value(u"formulas"_s).toInt(-1), 0);
    // The sheet's own text of a string that reads as an escape: its underscore escaped.
    QVERIFY(m_workbook.value(u"strings"_s).toArray().contains(u"_x005F_x0041_ and _x005F_X00e9_"_s));
    const QJsonArray rows = m_workbook.value(u"rows"_s).toArray();
    // One row more than there are cases, for the header.
    QCOMPARE(rows.size(), m_cellCases.size() + 1);
    const QJsonArray header = rows.at(0).toArray();
    QCOMPARE(header.size(), 2);
    for (int column = 0; column < 2; ++column) {
        const QJsonObject cell = header.at(column).toObject();
        QCOMPARE(cell.value(u"type"_s).toString(), u"s"_s);
        QVERIFY(cell.value(u"bold"_s).toBool());
    }
    QCOMPARE(header.at(0).toObject().value(u"value"_s).toString(), u"Case"_s);
    QCOMPARE(header.at(1).toObject().value(u"value"_s).toString(), u"Cell"_s);
    // The rows below are not bold.
    QVERIFY(!rows.at(1).toArray().at(0).toObject().value(u"bold"_s).toBool());
}

// The order of the rows here is of no weight, since the test finds its row in the sheet by name.
void TestTableExport::xlsxCells_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QJsonValue>("value");
    for (const XlsxCase &c : xlsxCases())
        QTest::newRow(c.name) << c.type << c.value;
}

void TestTableExport::xlsxCells() {
    QFETCH(QString, type);
    QFETCH(QJsonValue, value);
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    const QJsonArray rows = m_workbook.value(u"rows"_s).toArray();
    // The first case, at index 0, is in row 1. An unknown name gives -1 and so row 0, the header,
    // which the next check refuses.
    const qsizetype index = m_cellCases.indexOf(name) + 1;
    QVERIFY(index > 0 && index < rows.size());
    const QJsonArray row = rows.at(index).toArray();
    // The name written beside the cell proves that this is the right row before its value is
    // compared.
    QCOMPARE(row.at(0).toObject().value(u"value"_s).toString(), name);
    const QJsonObject cell = row.at(1).toObject();
    QCOMPARE(cell.value(u"type"_s).toString(), type);
    // Compared as JSON values, so the type counts as well: a null does not equal a key that is
    // absent, nor a number its text.
    QCOMPARE(cell.value(u"value"_s), value);
    QVERIFY(!cell.value(u"bold"_s).toBool());
}

// The longest serial is in the second row, so a width taken from the header or the first row alone
// would fail. The checks allow a range, which leaves the writer room for padding.
void TestTableExport::xlsxColumnWidths() {
    const QString longRemark = QString(200, u'x');
    const ExportTable table{.headers = {u"Serial"_s, u"Remark"_s, u"A"_s, u"Visit"_s},
                            .rows = {{u"SN-1"_s, longRemark, u"b"_s, kVisitTime},
                                     {u"SN-0000000000000000000042"_s, u"short"_s, u"c"_s, kVisitTime}}};
    const QString path = m_folder.filePath(u"widths.xlsx"_s);
    QVERIFY(writeXlsx(table, path).succeeded());
    const QJsonArray widths = readXlsx(path).value(u"widths"_s).toArray();
    QCOMPARE(widths.size(), 4);
    // The serial column fits its longest serial (25 characters), the remark stops at the cap,
    // a column of one letter keeps a usable width, the date-times fit "2027-01-03 14:05".
    const double serial = widths.at(0).toDouble();
    const double remark = widths.at(1).toDouble();
    const double letter = widths.at(2).toDouble();
    const double visit = widths.at(3).toDouble();
    QVERIFY2(serial >= 25 && serial <= 30, qPrintable(QString::number(serial)));
    QVERIFY2(remark >= 55 && remark <= 62, qPrintable(QString::number(remark)));
    QVERIFY2(letter >= 5 && letter <= 8, qPrintable(QString::number(letter)));
    QVERIFY2(visit >= 16 && visit <= 20, qPrintable(QString::number(visit)));
}

void TestTableExport::failuresLeaveNoFile_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target");
    // Cancelled before that row (-1: never); the end is the last check before the file is put
    // in place.
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("previousFile");
    QTest::addColumn<ExportResult::Failure>("failure");

    using F = ExportResult::Failure;
    // The same six cases for both formats, which share one contract on failure.
    for (const QString &format : {u"csv"_s, u"xlsx"_s}) {
        // Must outlive the addRow calls below, which read the pointer from constData().
        const QByteArray f = format.toUtf8();
        const QString list = QString(u"list."_s + format);
        // The test does not create "gone", and the export must not create it either.
        QTest::addRow("%s: folder missing", f.constData())
            << format << QString(u"gone/"_s + list) << -1 << false << F::FolderMissing;
        // The test creates this folder beforehand, so the path is taken by something that a file
        // cannot replace.
        QTest::addRow("%s: target is a folder", f.constData())
            << format << u"folder"_s << -1 << false << F::CannotCreate;
        QTest::addRow("%s: cancelled at once", f.constData()) << format << list << 0 << false << F::Cancelled;
        QTest::addRow("%s: cancelled midway", f.constData())
            << format << list << 1500 << false << F::Cancelled;
        // With 3,000 rows the questions numbered 0 to 2999 come before the rows; number 3000 comes
        // when all are written, and a cancel there must still leave no file.
        QTest::addRow("%s: cancelled at the end", f.constData())
            << format << list << 3000 << false << F::Cancelled;
        QTest::addRow("%s: cancelled over a previous file", f.constData())
            << format << list << 1500 << true << F::Cancelled;
    }
}

void TestTableExport::failuresLeaveNoFile() {
    QFETCH(QString, format);
    QFETCH(QString, target);
    QFETCH(int, cancelAt);
    QFETCH(bool, previousFile);
    QFETCH(ExportResult::Failure, failure);

    // A fresh folder for each data row, so that the listings before and after show this export
    // alone.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(u"folder"_s));
    const QString path = folder.filePath(target);
    if (previousFile) {
        // Closed at the end of this block, so its content is on disk before the export starts.
        QFile previous(path);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
    }
    // Taken after the setup, so the folder and a previous file belong to the expected state.
    const QStringList before = filesIn(folder.path());

    // 3,000 rows: the cancel is asked before each of them, and once more at the end.
    int asked = 0;
    // Counts from 0 and answers yes from question cancelAt on: with 1500, the first 1,500
    // questions get a no and the next a yes, after 1,500 rows. With -1 the first condition settles
    // it and the counter stays at 0.
    const ExportControl control{
        .cancelled = [&asked, cancelAt] { return cancelAt >= 0 && asked++ >= cancelAt; }};
    const ExportResult result = writerFor(format)(tableOf(3000), path, control);
    QVERIFY(!result.succeeded());
    QCOMPARE(result.failure, failure);
    if (failure == ExportResult::Failure::Cancelled)
        QCOMPARE(result.rowsWritten, std::min(cancelAt, 3000));
    else
        QVERIFY(!result.detail.isEmpty());

    // Equal listings mean that neither the target nor a temporary file was left behind, and that a
    // previous file was not removed.
    QCOMPARE(filesIn(folder.path()), before);
    QVERIFY(QFileInfo(folder.filePath(u"folder"_s)).isDir());
    QVERIFY(!QFileInfo::exists(folder.filePath(u"gone"_s)));
    // The listing shows just names; this shows that the old content was not overwritten.
    if (previousFile)
        QCOMPARE(contentsOf(path), QByteArray("previous"));
}

void TestTableExport::tooManyRowsForASheet() {
    // One row more than a sheet holds below its header; the CSV writer takes them all.
    ExportTable table{.headers = {u"Serial"_s}};
    // A sheet has 1,048,576 rows; the header takes one, which leaves 1,048,575 for data. The added
    // rows hold no cells, which keeps the table cheap to build.
    table.rows.resize(1048576);
    const QString path = m_folder.filePath(u"huge.xlsx"_s);
    const ExportResult result = writeXlsx(table, path);
    QCOMPARE(result.failure, ExportResult::Failure::TooManyRows);
    QVERIFY(!QFileInfo::exists(path));
}

void TestTableExport::progress_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("rows");
    // The row counts passed to the callback, in order.
    QTest::addColumn<QList<qsizetype>>("reported");
    QTest::newRow("csv: every 1,000 rows and at the end")
        << u"csv"_s << 2500 << QList<qsizetype>{1000, 2000, 2500};
    QTest::newRow("xlsx: every 1,000 rows and at the end")
        << u"xlsx"_s << 2500 << QList<qsizetype>{1000, 2000, 2500};
    // The last block of 1,000 is also the end, and 2000 must not be reported twice.
    QTest::newRow("csv: the end of a round count once") << u"csv"_s << 2000 << QList<qsizetype>{1000, 2000};
    // An empty table still reports once, with 0, so a caller learns of the end in this case too.
    QTest::newRow("xlsx: no rows") << u"xlsx"_s << 0 << QList<qsizetype>{0};
}

void TestTableExport::progress() {
    QFETCH(QString, format);
    QFETCH(int, rows);
    QFETCH(QList<qsizetype>, reported);

    QList<qsizetype> calls;
    // Sets the progress callback alone; cancelled keeps its default, and the export must run to
    // its end.
    const ExportControl control{.progress = [&calls](qsizetype written) { calls << written; }};
    const QString path = m_folder.filePath(u"progress."_s + format);
    QFile::remove(path);
    const ExportResult result = writerFor(format)(tableOf(rows), path, control);
    QVERIFY(result.succeeded());
    QCOMPARE(result.rowsWritten, rows);
    // The exact list, so a repeated, missing or misplaced report fails.
    QCOMPARE(calls, reported);
    // Holds for the table without rows as well: an empty export still makes a file.
    QVERIFY(QFileInfo(path).size() > 0);
}

void TestTableExport::failureTexts_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<ExportResult::Failure>("failure");
    QTest::addColumn<QString>("text");

    using F = ExportResult::Failure;
    QTest::newRow("en: cancelled") << u"en"_s << F::Cancelled << u"Export cancelled: no file was written"_s;
    QTest::newRow("en: folder missing")
        << u"en"_s << F::FolderMissing << u"Could not export list.xlsx: the folder does not exist"_s;
    QTest::newRow("en: write failed")
        << u"en"_s << F::WriteFailed
        << u"Could not export list.xlsx: writing the file failed (the disk may be full)"_s;
    // French puts a space before the colon; it is a no-break space (U+00A0), so that the colon
    // cannot wrap onto the next line. A plain space here would fail the comparison.
    QTest::newRow("fr: cancelled") << u"fr"_s << F::Cancelled
                                   << u"Export annulé\u00A0: aucun fichier n'a été écrit"_s;
    QTest::newRow("fr: cannot create")
        << u"fr"_s << F::CannotCreate
        << u"Impossible d'exporter list.xlsx\u00A0: le fichier ne peut pas y être créé"_s;
    QTest::newRow("fr: too many rows")
        << u"fr"_s << F::TooManyRows
        << u"Impossible d'exporter list.xlsx\u00A0: trop de lignes pour un classeur"_s;
}

void TestTableExport::failureTexts() {
    QFETCH(QString, language);
    QFETCH(ExportResult::Failure, failure);
    QFETCH(QString, text);
    const std::unique_ptr<AppLocalizations> texts = AppLocalizations::load(QLocale(language));
    // The detail is filled in to show that it stays out of the text: none of the expected
    // sentences contains it.
    const ExportResult result{.failure = failure, .detail = u"No space left on device"_s};
    // The file's name, not the folders above it; the system's words stay in the log.
    QCOMPARE(exportFailureText(result, u"/home/ann/Documents/list.xlsx"_s, *texts), text);
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because a
// class with Q_OBJECT is declared in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestTableExport)
#include "tst_table_export.moc"
