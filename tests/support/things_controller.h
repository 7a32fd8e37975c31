#pragma once
// A screen controller of the tests' own, written the way every screen's controller is: a load
// of "things" from the main server and a delete operation. The kit's tests drive it.

#include "core/state/screen_controller.h"
#include "services/api_service.h"

#include <QStringList>

#include <stdexcept>
#include <vector>

struct Thing {
    QString name;
    static Thing fromJson(const RecordReader &json) { return {json.text(u"name")}; }
};

class ThingsController : public ScreenController {
public:
    explicit ThingsController(ApiService *api)
        : m_api(api) {}

    void reload() override {
        ++reloads;
        loadThings();
    }
    void loadThings(QByteArray path = "/things") {
        runLoad(m_api->exportRead<Thing>(path, QStringLiteral("things")), [this](std::vector<Thing> list) {
            if (failApply)
                throw std::runtime_error("the list could not be shown");
            things = std::move(list);
            ++applied;
        });
    }
    void deleteThing(const QByteArray &name) {
        runOperation(m_api->remove("/things/" + name), QStringLiteral("Thing deleted"));
    }

    QStringList names() const {
        QStringList list;
        for (const Thing &thing : things)
            list.append(thing.name);
        return list;
    }

    std::vector<Thing> things;
    int applied = 0;
    int reloads = 0;
    bool failApply = false;

private:
    ApiService *m_api;
};

// The body of an export answer with one thing.
inline QByteArray thingsBody(const QByteArray &name) {
    return R"({"things":[{"name":")" + name + R"("}]})";
}
