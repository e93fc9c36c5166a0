// Engine log: one line per message on stderr, with a hook for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line "[zqv] level: text" to stderr (Debug lines only when verbose is on).
void logMessage(LogLevel level, std::string_view text);

/// Convenience forms of logMessage.
inline void logDebug(std::string_view text) { logMessage(LogLevel::Debug, text); }
inline void logInfo(std::string_view text) { logMessage(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { logMessage(LogLevel::Warning, text); }
inline void logError(std::string_view text) { logMessage(LogLevel::Error, text); }

/// Installs a sink that receives every message instead of stderr; pass nullptr to restore stderr.
/// Tests use it to assert on messages; the sink is called on the thread that logs.
void setLogSink(std::function<void(LogLevel, std::string_view)> sink);

/// Enables Debug lines on stderr.
void setLogVerbose(bool verbose);

/// Number of Warning and Error messages logged since start (or since resetLogCounters).
int logProblemCount();
void resetLogCounters();

} // namespace engine
