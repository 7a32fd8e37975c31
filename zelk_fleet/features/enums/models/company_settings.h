#pragma once
// The operator company's own settings as the server stores them: name, e-mail address and logo
// (the bytes of an image file in standard, padded base64), and the body that changes them.

#include "core/records/record_reader.h"
#include "net/json_value.h"

#include <QString>

#include <optional>

struct CompanySettings {
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> logo; // absent or null: no logo

    // Throws JsonTypeError for a member that is present but not a text (or null).
    static CompanySettings fromJson(const RecordReader &json);

    friend bool operator==(const CompanySettings &, const CompanySettings &) = default;
};

struct CompanySettingsUpdate {
    QString name;
    QString email;
    // Absent: the stored logo stays; the empty text: the logo is removed; otherwise the new logo.
    std::optional<QString> logo;

    // name, email, then logo only when present.
    JsonValue toJson() const;

    friend bool operator==(const CompanySettingsUpdate &, const CompanySettingsUpdate &) = default;
};
