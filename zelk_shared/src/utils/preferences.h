#pragma once
// The per-user preferences store (QSettings) and its one failure mode: a file that cannot
// be read or written.

#include "net/errors.h"

#include <QSettings>

class PreferencesError : public ZelkError {
public:
    explicit PreferencesError(QString message)
        : m_message(std::move(message)) {}
    QString toString() const override { return QStringLiteral("PreferencesError: ") + m_message; }

private:
    QString m_message;
};

// Writes pending changes to disk; throws PreferencesError when the store cannot be written.
void syncPreferences(QSettings &settings);
