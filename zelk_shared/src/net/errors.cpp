/*
 * Gives errors their text, as C string or QString.
 */
#include "net/errors.h"

const char *ZelkError::what() const noexcept {
    // The bytes are kept in the object because the returned pointer must outlive this call.
    if (m_what.isEmpty())
        m_what = toString().toUtf8();
    return m_what.constData();
}

QString errorText(const std::exception_ptr &error) {
    if (!error)
        return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const ZelkError &e) {
        // Caught before std::exception, its base.
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
