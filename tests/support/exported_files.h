#pragma once
// Reading back the spreadsheet files the app writes, as another program would: CSV by a reader of
// RFC 4180 written here, workbooks by a spreadsheet reader in Python (read_xlsx.py beside this
// file, with python3-openpyxl). Header only.

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ExportedFiles {

using namespace Qt::StringLiterals;

inline QByteArray contentsOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The fields of each line of a CSV text (without its byte-order mark), by RFC 4180: a quoted
// field may hold separators, doubled quotes and line breaks; lines end with CRLF.
inline QList<QStringList> readCsv(const QString &text, QChar separator) {
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !fields.isEmpty())
        lines << (fields << field);
    return lines;
}

// The workbook at path as read_xlsx.py prints it.
inline QJsonObject readXlsx(const QString &path) {
    // The system's Python, where python3-openpyxl is installed, before any other on the path.
    const QString python = QFileInfo::exists(u"/usr/bin/python3"_s) ? u"/usr/bin/python3"_s : u"python3"_s;
    QProcess reader;
    reader.start(python, {QStringLiteral(ZELK_TESTS_DIR "/support/read_xlsx.py"), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning().noquote() << QString::fromUtf8(reader.readAllStandardError());
        return QJsonObject();
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The files in folder, hidden ones included: a writer's temporary file would show here.
inline QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A workbook cell as read_xlsx.py gives it, as text: a number as QString::number writes it, a
// date-time in ISO form, empty for an empty cell.
inline QString cellText(const QJsonObject &cell) {
    const QJsonValue value = cell.value(u"value"_s);
    return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
}

// The rows of the workbook at path, each cell as cellText gives it.
inline QList<QStringList> readXlsxRows(const QString &path) {
    QList<QStringList> rows;
    for (const QJsonValue row : readXlsx(path).value(u"rows"_s).toArray()) {
        QStringList cells;
        for (const QJsonValue cell : row.toArray())
            cells << cellText(cell.toObject());
        rows << cells;
    }
    return rows;
}

// The lines of the CSV file at path, as readCsv gives them, once its UTF-8 byte-order mark is
// checked and dropped; nothing for a file without one.
inline QList<QStringList> readCsvFile(const QString &path, QChar separator) {
    const QByteArray bytes = contentsOf(path);
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {};
    return readCsv(QString::fromUtf8(bytes.mid(3)), separator);
}

} // namespace ExportedFiles
