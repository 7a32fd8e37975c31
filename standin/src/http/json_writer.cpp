/*
 * Appends JSON text to one byte buffer as the calls arrive, with m_first as the only record of
 * whether a comma is due. Nesting is not tracked, so the caller must pair each begin with its end
 * and follow each key with one value.
 */
#include "http/json_writer.h"

namespace zelk::standin {

void JsonWriter::separate() {
    if (!m_first)
        m_out.append(',');
    m_first = false;
}

void JsonWriter::beginObject() {
    separate();
    m_out.append('{');
    m_first = true;
}

void JsonWriter::endObject() {
    m_out.append('}');
    m_first = false;
}

void JsonWriter::beginArray() {
    separate();
    m_out.append('[');
    m_first = true;
}

void JsonWriter::endArray() {
    m_out.append(']');
    m_first = false;
}

void JsonWriter::key(QStringView name) {
    // The name takes the comma, if one is due; setting m_first afterwards keeps one from appearing
    // between the colon and the value.
    string(name);
    m_out.append(':');
    m_first = true;
}

void JsonWriter::string(QStringView text) {
    separate();
    m_out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            m_out.append("\\\"");
            break;
        case '\\':
            m_out.append("\\\\");
            break;
        case '\n':
            m_out.append("\\n");
            break;
        case '\r':
            m_out.append("\\r");
            break;
        case '\t':
            m_out.append("\\t");
            break;
        default:
            if (byte < 0x20) {
                static const char hex[] = "0123456789abcdef";
                m_out.append("\\u00");
                m_out.append(hex[byte >> 4]);
                m_out.append(hex[byte & 0xf]);
            } else {
                m_out.append(c);
            }
        }
    }
    m_out.append('"');
}

void JsonWriter::text(const QVariant &value) {
    if (value.isNull() || !value.isValid())
        rawValue("null");
    else
        string(value.toString());
}

void JsonWriter::rawValue(const QByteArray &json) {
    separate();
    m_out.append(json);
}

} // namespace zelk::standin
