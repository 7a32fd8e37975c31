#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace zelk::standin {

// Writes a large JSON answer straight into bytes, for exports of many records
// where building a QJsonDocument first would take several times as long.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QStringView name);
    void string(QStringView text);
    // A nullable text column: null, or the text.
    void text(const QVariant &value);
    void rawValue(const QByteArray &json);

    QByteArray take() { return std::move(m_out); }

private:
    void separate();

    QByteArray m_out;
    bool m_first = true;
};

} // namespace zelk::standin
