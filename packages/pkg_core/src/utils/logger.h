#pragma once
// Named loggers with one root level and one root stream of records.
// State is per thread: the background worker has its own root level and
// listeners, like every other per-thread global of the program.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

struct LogLevel {
    const char* name;
    int value;

    friend bool operator==(const LogLevel& a, const LogLevel& b) { return a.value == b.value; }
    friend auto operator<=>(const LogLevel& a, const LogLevel& b) { return a.value <=> b.value; }

    static const LogLevel ALL, FINEST, FINER, FINE, CONFIG, INFO, WARNING, SEVERE, SHOUT, OFF;
};

struct LogRecord {
    LogLevel level;
    QString message;
    QString loggerName;
    QDateTime time;
    std::optional<QString> error;
    std::optional<QString> stackTrace;
    qint64 sequenceNumber = 0;
};

class Logger {
public:
    using Listener = std::function<void(const LogRecord&)>;

    // The logger of this name on the calling thread (created on first use).
    static Logger& get(const QString& name);

    static LogLevel rootLevel();
    static void setRootLevel(LogLevel level);

    // Subscribes to every record published on this thread; returns an id for removeListener.
    static int addListener(Listener listener);
    static void removeListener(int id);

    const QString& name() const { return m_name; }
    bool isLoggable(LogLevel level) const;

    void log(LogLevel level, const QString& message, std::optional<QString> error = std::nullopt,
             std::optional<QString> stackTrace = std::nullopt) const;
    void fine(const QString& message) const { log(LogLevel::FINE, message); }
    void info(const QString& message) const { log(LogLevel::INFO, message); }
    void warning(const QString& message) const { log(LogLevel::WARNING, message); }
    void severe(const QString& message, std::optional<QString> error = std::nullopt,
                std::optional<QString> stackTrace = std::nullopt) const {
        log(LogLevel::SEVERE, message, std::move(error), std::move(stackTrace));
    }

    explicit Logger(QString name) : m_name(std::move(name)) {}

private:
    QString m_name;
};
