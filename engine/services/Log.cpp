/*
 * Formats a message, strips its line ends and hands it to the installed sink, or to stderr when
 * there is none. The sink sits in one shared state behind a mutex, which guards the swap and the
 * copy but not the output.
 */
#include "engine/services/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
};

// Never destroyed: services log from their own destructors at exit.
LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void logf(LogLevel level, const char* fmt, ...) {
    char small[512];
    std::string text;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass over a long text needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (n < 0) {
        text = fmt;
    } else if (static_cast<size_t>(n) < sizeof small) {
        // n leaves out the terminating zero: 511 characters still fit, 512 take the second pass.
        text.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, copy);
        text.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();

    LogState& s = state();
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Calling a copy after the lock is released lets a sink log or replace the sink itself
        // without a deadlock.
        sink = s.sink;
    }
    if (sink) {
        sink(level, text);
        return;
    }
    std::fprintf(stderr, "tilecove %s: %s\n", logLevelName(level), text.c_str());
}

void setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

}  // namespace eng
