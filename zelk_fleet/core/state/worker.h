#pragma once
// Work that needs no screen state, done off the window's thread so that the window keeps
// drawing and taking input meanwhile: decoding a large answer into records, preparing a large
// list's order and facets.
//
//     QCoro::Task<PreparedLists> preparing = onWorker(prepareLists, std::move(lists));
//     PreparedLists prepared = co_await std::move(preparing);
//
// onWorker(function, arguments...) moves the function and its arguments to the worker thread,
// calls it there, and resumes the awaiting coroutine on its own thread with the result, or
// raises there the very error the function raised (ApiException, JsonTypeError, ...).
//
// What is handed over must be plain values that the worker alone holds while it runs: records,
// answers, texts (Qt's shared texts may be copied between threads), never a QObject, a screen's
// state or a reference into it. So no lock is needed, and what the worker made is applied on
// the window's thread, where all screen state changes. A screen awaits it inside the fetch of
// its load (ScreenController::runLoad): the guards that follow the fetch (the screen is still
// shown, the load is still the newest) cover the wait for the worker as well.
//
// There is one worker thread: pieces of work run one after the other in the order given, the
// JSON reader of that thread keeps its buffers for the next answer of a load, and the thread,
// with them, ends 2 s after its last work.

#include "core/state/outcome.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QThreadPool;

// The pool of the one worker thread.
QThreadPool *workerPool();

// Gives the system back the memory freed on the worker thread, once no work has come to it for a
// moment. The allocator keeps what a thread freed for its next allocations: a load's temporaries
// and a released list of a large fleet, over a hundred megabytes, would stay with the process.
// Not at once: giving it back holds the allocator, and the window's thread would wait for it.
// Called on the window's thread.
void returnFreedMemorySoon();

template <typename Function, typename... Args>
QCoro::Task<std::invoke_result_t<Function, Args...>> onWorker(Function function, Args... args) {
    using Result = std::invoke_result_t<Function, Args...>;
    static_assert(!std::is_void_v<Result>, "onWorker hands back a value");
    // Shared rather than copied out of the future: a result is a whole list of records.
    using Done = std::shared_ptr<Outcome<Result>>;
    QFuture<Done> running = QtConcurrent::run(
        workerPool(), [function = std::move(function), ... args = std::move(args)]() mutable -> Done {
            Done done;
            try {
                done = std::make_shared<Outcome<Result>>(
                    Outcome<Result>::success(std::invoke(std::move(function), std::move(args)...)));
            } catch (...) {
                done = std::make_shared<Outcome<Result>>(Outcome<Result>::failure(std::current_exception()));
            }
            return done;
        });
    const Done done = co_await running;
    returnFreedMemorySoon();
    if (done->failed())
        std::rethrow_exception(done->exception());
    co_return done->takeValue();
}

// Lets go of a large value on the worker thread: a hundred thousand records hold hundreds of
// thousands of texts, and freeing them keeps the window's thread for tens of milliseconds.
template <typename Value> void releaseOnWorker(Value value) {
    (void)QtConcurrent::run(workerPool(), [value = std::move(value)]() mutable {
        Value released = std::move(value); // freed here, on the worker
    });
    returnFreedMemorySoon();
}

// A list is let go on the worker thread when it is long, at once when it is short.
template <typename Record> void releaseOnWorker(std::vector<Record> records) {
    constexpr size_t shortList = 1000;
    if (records.size() <= shortList)
        return;
    releaseOnWorker<std::vector<Record>>(std::move(records));
}
