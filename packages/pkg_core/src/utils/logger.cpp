/*
 * Keeps loggers, root level and listeners per thread, so nothing here is shared between threads.
 * Logger::get creates a logger on first use, and it lives as long as its thread. log compares the
 * level with the root level, builds a record numbered per thread, and hands it to each listener in
 * the order they subscribed.
 */
#include "pkg_core/src/utils/logger.h"

#include <map>
#include <memory>
#include <vector>

// Levels compare by value alone: under the default INFO (800), FINE (500) is dropped and WARNING
// (900) passes.
const LogLevel LogLevel::ALL{"ALL", 0};
const LogLevel LogLevel::FINEST{"FINEST", 300};
const LogLevel LogLevel::FINER{"FINER", 400};
const LogLevel LogLevel::FINE{"FINE", 500};
const LogLevel LogLevel::CONFIG{"CONFIG", 700};
const LogLevel LogLevel::INFO{"INFO", 800};
const LogLevel LogLevel::WARNING{"WARNING", 900};
const LogLevel LogLevel::SEVERE{"SEVERE", 1000};
const LogLevel LogLevel::SHOUT{"SHOUT", 1200};
const LogLevel LogLevel::OFF{"OFF", 2000};

namespace {

struct ThreadLogging {
    LogLevel rootLevel = LogLevel::INFO;
    std::map<QString, std::unique_ptr<Logger>> loggers;
    std::vector<std::pair<int, Logger::Listener>> listeners;
    int nextListenerId = 1;
    qint64 nextSequence = 0;
};

ThreadLogging& state() {
    thread_local ThreadLogging s;
    return s;
}

} // namespace

Logger& Logger::get(const QString& name) {
    auto& loggers = state().loggers;
    auto it = loggers.find(name);
    // Each logger sits behind a unique_ptr, so a returned reference stays valid while more loggers
    // are added.
    if (it == loggers.end()) it = loggers.emplace(name, std::make_unique<Logger>(name)).first;
    return *it->second;
}

LogLevel Logger::rootLevel() { return state().rootLevel; }
void Logger::setRootLevel(LogLevel level) { state().rootLevel = level; }

int Logger::addListener(Listener listener) {
    auto& s = state();
    s.listeners.emplace_back(s.nextListenerId, std::move(listener));
    // Ids only grow, so removing an old id never drops a newer listener.
    return s.nextListenerId++;
}

void Logger::removeListener(int id) {
    auto& l = state().listeners;
    // An unknown or already removed id removes nothing.
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

bool Logger::isLoggable(LogLevel level) const { return level >= state().rootLevel; }

void Logger::log(LogLevel level, const QString& message, std::optional<QString> error,
                 std::optional<QString> stackTrace) const {
    if (!isLoggable(level)) return;
    auto& s = state();
    // Only records that pass the level check take a number, so on this thread they run 0, 1, 2
    // without gaps.
    LogRecord record{level, message, m_name, QDateTime::currentDateTime(), std::move(error),
                     std::move(stackTrace), s.nextSequence++};
    // Copy: a listener may subscribe or unsubscribe while being called.
    const auto listeners = s.listeners;
    for (const auto& [id, listener] : listeners) listener(record);
}
