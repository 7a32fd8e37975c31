#include "core/config/environment.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

Environment &currentEnvironment() {
    static Environment environment;
    return environment;
}

// The value part of a KEY=value line, as environment files are read: a quoted value is what
// stands between its quotes (in double quotes \n, \t, \" and \\ are escapes) and may be
// followed by a comment; an unquoted value ends at a comment that follows whitespace.
QString readValue(QStringView text) {
    text = text.trimmed();
    if (!text.isEmpty() && (text.front() == u'"' || text.front() == u'\'')) {
        const QChar quote = text.front();
        QString value;
        for (qsizetype i = 1; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == quote)
                return value; // anything after the closing quote is a comment or blank
            if (quote == u'"' && c == u'\\' && i + 1 < text.size()) {
                const QChar next = text[++i];
                value += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
                continue;
            }
            value += c;
        }
        // No closing quote: the text is taken as it stands.
        return text.toString();
    }
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u'#' && text[i - 1].isSpace())
            return text.left(i).trimmed().toString();
    }
    return text.toString();
}

// "export KEY=value", with any whitespace after the word.
QStringView withoutExport(QStringView line) {
    if (line.startsWith(u"export") && line.size() > 6 && line[6].isSpace())
        return line.mid(7).trimmed();
    return line;
}

} // namespace

Environment Environment::parse(const QByteArray &text) {
    Environment environment;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (const QString &text : lines) {
        QStringView line = QStringView(text).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        line = withoutExport(line);
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toString();
        const QString value = readValue(line.mid(equals + 1));
        // KEY= with nothing after it leaves the key unset, so its default applies.
        if (value.isEmpty())
            environment.m_values.remove(key);
        else
            environment.m_values.insert(key, value);
    }
    return environment;
}

Environment Environment::load(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EnvironmentError(u"The environment file "_s + path + u" is missing"_s);
    const QByteArray text = file.readAll();
    if (text.trimmed().isEmpty())
        throw EnvironmentError(u"The environment file "_s + path + u" is empty"_s);
    return parse(text);
}

std::optional<QString> Environment::value(const QString &key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

const Environment &Environment::current() {
    return currentEnvironment();
}

void Environment::setCurrent(Environment environment) {
    currentEnvironment() = std::move(environment);
}
