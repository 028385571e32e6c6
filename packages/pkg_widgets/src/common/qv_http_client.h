#pragma once
// A small HTTP client over libcurl's multi interface, driven by the calling
// thread's Qt event loop (socket notifiers and a timer): a request never
// blocks the thread. Destroying the client aborts its requests at once; their
// callbacks are then never called.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

struct QVHttpResult {
    // True for a response with a status from 200 to 299. A network failure,
    // a time-out or any other status is a failure with a text in error.
    bool ok = false;
    long status = 0; // 0 when no response arrived
    QByteArray body;
    QString error;
};

class QVHttpClient : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const QVHttpResult&)>;

    static constexpr std::chrono::milliseconds kConnectTimeout{200};
    static constexpr std::chrono::milliseconds kDefaultTotalTimeout{5000};
    // An answer with a longer body is a failure.
    static constexpr qint64 kMaxBodySize = 1024 * 1024;

    explicit QVHttpClient(QObject* parent = nullptr);
    ~QVHttpClient() override;

    // Bounds a whole request, so a server that accepts and never answers
    // cannot hold it open.
    void setTotalTimeout(std::chrono::milliseconds timeout) { m_totalTimeout = timeout; }

    // url is sent as given: callers percent-encode what they put into it.
    // done runs later from the event loop, never from inside this call.
    void get(const QByteArray& url, Done done);
    // A PUT without body.
    void put(const QByteArray& url, Done done);

private:
    void send(const char* method, const QByteArray& url, Done done);

    struct Impl;
    std::unique_ptr<Impl> d;
    std::chrono::milliseconds m_totalTimeout = kDefaultTotalTimeout;
};
