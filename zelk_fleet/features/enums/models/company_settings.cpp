/*
 * Reads the company's settings from JSON, where each member may be missing, and writes the update
 * body, which has a logo member only when one is set.
 */
#include "features/enums/models/company_settings.h"

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"

using namespace Qt::StringLiterals;

CompanySettings CompanySettings::fromJson(const RecordReader &json) {
    return CompanySettings{
        .name = json.optionalText(u"name"),
        .email = json.optionalText(u"email"),
        .logo = json.optionalText(u"logo"),
    };
}

JsonValue CompanySettingsUpdate::toJson() const {
    return RecordWriter().text(u"name"_s, name).text(u"email"_s, email).optionalText(u"logo"_s, logo).toJson();
}
