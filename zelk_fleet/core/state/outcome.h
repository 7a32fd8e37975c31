#pragma once
// What an awaited step ended with: its value, or the error it raised, already turned into the
// ErrorInfo the user interface shows. capture() awaits a task and never throws, so a caller
// decides what to do with a failure in plain code after the co_await, where it may co_await
// again (a catch handler may not):
//
//     Outcome<void> migrated = co_await capture(DataMigrationService::run(migrations));
//     if (migrated.failed())
//         throw StartupError(StartupError::Migration, migrated.error().text());
//     if (const auto *store = services.errorAs<CredentialStoreError>()) ...

#include "core/widgets/connection_error_widget.h"

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// The failure half, common to every Outcome.
class OutcomeFailure {
public:
    bool failed() const { return m_exception != nullptr; }
    // The failure as the user interface shows it; null for a step that succeeded.
    ErrorInfo error() const { return ErrorInfo::from(m_exception); }
    std::exception_ptr exception() const { return m_exception; }
    // The error object when it is an E (it lives as long as this outcome), otherwise null.
    template <typename E> const E *errorAs() const {
        if (!m_exception)
            return nullptr;
        try {
            std::rethrow_exception(m_exception);
        } catch (const E &error) {
            return &error;
        } catch (...) {
            return nullptr;
        }
    }

protected:
    std::exception_ptr m_exception;
};

template <typename T> class Outcome : public OutcomeFailure {
public:
    static Outcome success(T value) {
        Outcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    static Outcome failure(std::exception_ptr exception) {
        Outcome outcome;
        outcome.m_exception = std::move(exception);
        return outcome;
    }

    // The value of a step that succeeded.
    T &value() { return *m_value; }
    T takeValue() { return std::move(*m_value); }

private:
    std::optional<T> m_value;
};

template <> class Outcome<void> : public OutcomeFailure {
public:
    static Outcome success() { return {}; }
    static Outcome failure(std::exception_ptr exception) {
        Outcome outcome;
        outcome.m_exception = std::move(exception);
        return outcome;
    }
};

// Awaits task and returns what it ended with; every error kind is caught.
template <typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task) {
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return Outcome<void>::success();
        } else {
            co_return Outcome<T>::success(co_await std::move(task));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Outcome<T>::failure(std::move(failure));
}
