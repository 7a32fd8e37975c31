#pragma once
// Shortens the HTTP client's idle time for as long as it lives, so that a test of a server that
// stops answering waits a fraction of a second rather than the 30 seconds the app waits.
//
//   const IdleTime idle(std::chrono::milliseconds(300));
//
// Header only: it needs the shared library's HTTP client, which every test using it links.

#include "net/http_exchange.h"

#include <chrono>

class IdleTime {
public:
    explicit IdleTime(std::chrono::milliseconds idleTime)
        : m_previous(httpIdleTime()) {
        setHttpIdleTime(idleTime);
    }
    ~IdleTime() { setHttpIdleTime(m_previous); }
    IdleTime(const IdleTime &) = delete;
    IdleTime &operator=(const IdleTime &) = delete;

private:
    std::chrono::milliseconds m_previous;
};
