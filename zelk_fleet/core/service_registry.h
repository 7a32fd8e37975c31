#pragma once
// Process-wide lookup of one instance per class. Permanent services are registered at
// start; a route may register a factory whose instance is created by the first lookup and
// destroyed when the route removes it again.

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

class ServiceRegistry {
public:
    static ServiceRegistry &instance();

    // Registers instance (taking ownership) for its class, replacing nothing: registering a
    // class twice is a programming error.
    template <typename T> T *put(std::unique_ptr<T> instance) {
        T *raw = instance.get();
        Entry &entry = add(typeid(T));
        entry.instance.reset(instance.release());
        return raw;
    }

    // Registers a factory: the instance is created by the first find().
    template <typename T> void lazyPut(std::function<std::unique_ptr<T>()> factory) {
        Entry &entry = add(typeid(T));
        entry.factory = [factory = std::move(factory)]() -> std::unique_ptr<QObject> { return factory(); };
    }

    // The registered instance; a lookup of a class that is not registered is a programming error.
    template <typename T> T *find() {
        auto it = m_entries.find(typeid(T));
        if (it == m_entries.end())
            throw std::logic_error(std::string("not registered: ") + typeid(T).name());
        Entry &entry = it->second;
        if (!entry.instance && entry.factory)
            entry.instance = entry.factory();
        return static_cast<T *>(entry.instance.get());
    }

    template <typename T> bool isRegistered() const { return m_entries.count(typeid(T)) > 0; }

    // The instance if one has been created, without creating it.
    template <typename T> T *findExisting() const {
        auto it = m_entries.find(typeid(T));
        return it == m_entries.end() ? nullptr : static_cast<T *>(it->second.instance.get());
    }

    // Removes the registration. Its instance, if one was created, is deleted once control
    // returns to the event loop, so code running on its behalf right now may finish.
    template <typename T> void remove() {
        auto it = m_entries.find(typeid(T));
        if (it == m_entries.end())
            return;
        QObject *instance = it->second.instance.release();
        m_entries.erase(it);
        if (instance)
            instance->deleteLater();
    }

    // Forgets everything (tests, and the end of the process).
    void clear();

private:
    struct Entry {
        std::unique_ptr<QObject> instance;
        std::function<std::unique_ptr<QObject>()> factory;
    };
    Entry &add(std::type_index type);

    std::map<std::type_index, Entry> m_entries;
};
