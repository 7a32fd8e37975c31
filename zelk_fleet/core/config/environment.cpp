#include "core/config/environment.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

Environment &currentEnvironment() {
    static Environment environment;
    return environment;
}

QString unquote(QString value) {
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    // An unquoted value ends at a comment that follows whitespace.
    const qsizetype comment = value.indexOf(u" #"_s);
    if (comment >= 0)
        value = value.left(comment).trimmed();
    return value;
}

} // namespace

Environment Environment::parse(const QByteArray &text) {
    Environment environment;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"export "_s))
            line = line.mid(7).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        environment.m_values.insert(key, unquote(line.mid(equals + 1)));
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
