/*
 * Sends each message to the installed sink or else to stderr, with one mutex guarding the sink,
 * the verbose flag and the output. The problem counter is atomic and stays outside that lock.
 */
#include "base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex gLogMutex;
std::function<void(LogLevel, std::string_view)> gSink;
bool gVerbose = false;
std::atomic<int> gProblems{0};

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void logMessage(LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning || level == LogLevel::Error) {
        ++gProblems;
    }
    std::lock_guard lock(gLogMutex);
    // The sink runs with the lock held, so it must not log or call setLogSink itself: std::mutex
    // is not recursive.
    if (gSink) {
        gSink(level, text);
        return;
    }
    if (level == LogLevel::Debug && !gVerbose) {
        return;
    }
    // A string_view need not end in a null, so the precision bounds the read.
    std::fprintf(stderr, "[zqv] %s: %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

void setLogSink(std::function<void(LogLevel, std::string_view)> sink) {
    std::lock_guard lock(gLogMutex);
    gSink = std::move(sink);
}

void setLogVerbose(bool verbose) {
    std::lock_guard lock(gLogMutex);
    gVerbose = verbose;
}

int logProblemCount() { return gProblems.load(); }

void resetLogCounters() { gProblems = 0; }

} // namespace engine
