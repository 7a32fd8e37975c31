#include "core/service_registry.h"

ServiceRegistry &ServiceRegistry::instance() {
    static ServiceRegistry registry;
    return registry;
}

ServiceRegistry::Entry &ServiceRegistry::add(std::type_index type) {
    auto [it, inserted] = m_entries.try_emplace(type);
    if (!inserted)
        throw std::logic_error(std::string("registered twice: ") + type.name());
    return it->second;
}

void ServiceRegistry::clear() {
    // Destroy in reverse order of the keys is not meaningful; take them out one by one so an
    // instance's destructor may still look up the others.
    while (!m_entries.empty()) {
        auto it = std::prev(m_entries.end());
        std::unique_ptr<QObject> instance = std::move(it->second.instance);
        instance.reset();
        m_entries.erase(it);
    }
}
