#include "features/visits/models/visit_report_file.h"

#include "features/visits/models/visit_dates.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

int weekOfDate(const QDate &date) {
    const int day = date.dayOfYear() - 1; // 1 January is day 0
    const int weekday = date.dayOfWeek(); // Monday 1 ... Sunday 7
    return (day + 1 - weekday + 10) / 7;  // never negative: at least (0 + 1 - 7 + 10) / 7
}

// The white space that separates the words of a customer name.
bool isNameSpace(char16_t c) {
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u' ':
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool isNameCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-';
}

// The customer name in lower case with only a-z, digits, "-" and white space kept, each run
// of white space written as one "-". Not trimmed.
QString clientPart(const QString &customerName) {
    const QString lower = customerName.toLower();
    QString part;
    part.reserve(lower.size());
    bool inSpace = false;
    for (const QChar character : lower) {
        const char16_t c = character.unicode();
        if (isNameSpace(c)) {
            if (!inSpace)
                part += u'-';
            inSpace = true;
            continue;
        }
        // A removed character does not end a run of white space: "a \u00e9 b" gives "a-b".
        if (isNameCharacter(c)) {
            part += character;
            inSpace = false;
        }
    }
    return part;
}

// The longest start of text that takes at most maxBytes bytes in UTF-8, never cutting a
// character (a surrogate pair is one character of four bytes).
QString leadingUtf8Bytes(const QString &text, qsizetype maxBytes) {
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const char16_t c = text.at(end).unicode();
        const bool pair =
            QChar::isHighSurrogate(c) && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const qsizetype width = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

bool isPlainNameCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_' || c == u'.';
}

// The id inside a name that starts with a fixed prefix: every character but ASCII letters,
// digits, ".", "-" and "_" becomes one "_". Behind the prefix, dots cannot make the name "."
// or ".." or hide it.
QString idPart(const QString &id) {
    QString part;
    part.reserve(id.size());
    for (qsizetype i = 0; i < id.size(); ++i) {
        const QChar c = id.at(i);
        if (c.isHighSurrogate() && i + 1 < id.size() && id.at(i + 1).isLowSurrogate())
            ++i; // one "_" for the whole character
        part += isPlainNameCharacter(c.unicode()) ? c : u'_';
    }
    return part;
}

} // namespace

int weekNumber(const QDateTime &date) {
    return weekOfDate(date.date());
}

QString buildReportFileName(const Visit &visit) {
    const std::optional<VisitDateFields> fields = parseVisitDate(visit.visitDate);
    if (!fields)
        return u"rapport_"_s + idPart(visit.id) + u".pdf"_s;
    const QDate &date = fields->date;
    const QString year = QString::number(date.year());
    const QString head = year + u"_W"_s + twoDigits(weekOfDate(date)) + u'_' + year +
                         twoDigits(date.month()) + twoDigits(date.day()) + u'_' +
                         twoDigits(fields->time.hour()) + u'-' + twoDigits(fields->time.minute()) + u'_';
    const QString tail = u"_zrv.pdf"_s;
    // The client part gets what the rest of the name leaves of one file name.
    const qsizetype room = maxFileNameBytes - head.toUtf8().size() - tail.toUtf8().size();
    return head + leadingUtf8Bytes(clientPart(visit.customerName), room) + tail;
}

QString visitDetailReportFileName(const Visit &visit) {
    return u"rapport_visite_"_s + idPart(visit.id) + u".pdf"_s;
}

QString safeFileNamePart(const QString &text) {
    if (text.isEmpty())
        return u"_"_s;
    QString part = idPart(text);
    if (part.startsWith(u'.'))
        part[0] = u'_';
    return part;
}

std::optional<QString> reportFilePath(const QString &dir, const QString &fileName) {
    if (dir.isEmpty() || fileName.isEmpty() || fileName.startsWith(u'.'))
        return std::nullopt;
    for (const QChar c : fileName) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;
    }
    const QString path = dir.endsWith(u'/') ? QString(dir + fileName) : QString(dir + u'/' + fileName);
    // Belt and braces: the joined path, once normalised, is a direct child of the folder.
    const QString folder = QDir::cleanPath(dir);
    const QString child =
        folder.endsWith(u'/') ? QString(folder + fileName) : QString(folder + u'/' + fileName);
    if (QDir::cleanPath(path) != child)
        return std::nullopt;
    return path;
}
