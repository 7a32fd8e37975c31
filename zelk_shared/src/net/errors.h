#pragma once
// The error values of server access. Every failure is a thrown exception that co_await
// carries to the caller; each has a text form, which is what the user reads after "Error: ".

#include <QByteArray>
#include <QString>

#include <exception>

class ZelkError : public std::exception {
public:
    virtual QString toString() const = 0;
    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// A body whose bytes are not valid in the charset they are decoded with, or a charset we
// cannot decode at all.
class DecodingError : public ZelkError {
public:
    explicit DecodingError(QString message)
        : m_message(std::move(message)) {}
    QString message() const { return m_message; }
    QString toString() const override { return QStringLiteral("FormatException: ") + m_message; }

private:
    QString m_message;
};

// A text that is not JSON.
class JsonFormatError : public ZelkError {
public:
    explicit JsonFormatError(QString message)
        : m_message(std::move(message)) {}
    QString message() const { return m_message; }
    QString toString() const override { return QStringLiteral("FormatException: ") + m_message; }

private:
    QString m_message;
};

// JSON of the wrong shape: an array where an object was expected, a number where a text was.
class JsonTypeError : public ZelkError {
public:
    explicit JsonTypeError(QString message)
        : m_message(std::move(message)) {}
    QString message() const { return m_message; }
    QString toString() const override { return QStringLiteral("TypeError: ") + m_message; }

private:
    QString m_message;
};

// The text form of any error value: a ZelkError's own, a standard exception's what(),
// and a fixed text for anything else.
QString errorText(const std::exception_ptr &error);
