#pragma once

#include "net/errors.h"

// A refused answer of the main server: its status code and error text.
class ApiException : public ZelkError {
public:
    ApiException(int statusCode, QString error)
        : m_statusCode(statusCode)
        , m_error(std::move(error)) {}
    int statusCode() const { return m_statusCode; }
    QString error() const { return m_error; }
    QString toString() const override {
        return QStringLiteral("ApiException: ") + QString::number(m_statusCode) + QStringLiteral(" - ") +
               m_error;
    }

private:
    int m_statusCode;
    QString m_error;
};
