#pragma once
// Runs a coroutine to its end inside a test: a nested event loop until the task finishes,
// its result returned or its exception rethrown. A task that never finishes fails the test
// after the time-out instead of hanging it.

#include <QEventLoop>
#include <QTimer>

#include <QCoroTask>

#include <exception>
#include <optional>
#include <stdexcept>

namespace detail {

template <typename T>
QCoro::Task<> runToEnd(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error, bool &done,
                       QEventLoop &loop) {
    try {
        result.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<> runToEndVoid(QCoro::Task<> task, std::exception_ptr &error, bool &done,
                                  QEventLoop &loop) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline void spin(QEventLoop &loop, const bool &done, int timeoutMs) {
    if (done)
        return;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (!done)
        throw std::runtime_error("the task did not finish in time");
}

} // namespace detail

template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000) {
    QEventLoop loop;
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    detail::runToEnd(std::move(task), result, error, done, loop);
    detail::spin(loop, done, timeoutMs);
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<> task, int timeoutMs = 20000) {
    QEventLoop loop;
    std::exception_ptr error;
    bool done = false;
    detail::runToEndVoid(std::move(task), error, done, loop);
    detail::spin(loop, done, timeoutMs);
    if (error)
        std::rethrow_exception(error);
}

// Runs the task and returns the exception it ended with (null when it succeeded).
template <typename T> std::exception_ptr awaitFailure(QCoro::Task<T> task, int timeoutMs = 20000) {
    try {
        awaitTask(std::move(task), timeoutMs);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// A copy of the exception as E, or none when it is of another type (or there is none).
template <typename E> std::optional<E> errorAs(const std::exception_ptr &error) {
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}
