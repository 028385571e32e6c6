/*
 * Runs HTTP GET and body-less PUT requests through libcurl's multi interface, driven by Qt socket
 * notifiers and one single-shot timer on the owning thread. send() builds an easy handle, stores
 * its Request (URL, growing body, error buffer, callback) in a map keyed by that handle and adds
 * it to the multi handle. curl then reports the sockets and the timeout it wants through
 * onSocketChange and onTimerChange, and each notifier or timer firing calls act(). act() hands the
 * event to curl and collects the finished transfers. Each finished transfer becomes a
 * QVHttpResult, which is delivered through the event loop and never from inside send().
 */
#include "pkg_widgets/src/common/qv_http_client.h"

#include "pkg_state_management/src/uncaught_error.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include "pkg_core/src/utils/curl_library.h"
#include <map>
#include <mutex>

namespace {

// The global curl set-up runs once per process, whichever client is built first, and
// std::call_once keeps two threads from running it twice.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { CurlLibrary::global_init(CURL_GLOBAL_DEFAULT); });
}

// Owned by Impl::requests through a unique_ptr, so its address stays fixed while curl writes into
// errorBuffer and hands the pointer back to collectBody.
struct Request {
    CURL* easy = nullptr;
    QByteArray url;
    QByteArray body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    QVHttpClient::Done done;
};

// The write callback: curl passes size * count bytes at a time and they are appended to
// request->body. Example: with 1048000 bytes held and a 1000-byte chunk, only 576 bytes of room
// are left, so tooLarge is set and 0 is returned.
size_t collectBody(char* data, size_t size, size_t count, void* userp) {
    auto* request = static_cast<Request*>(userp);
    const size_t n = size * count;
    // Returning less than was given makes curl end the transfer.
    if (n > size_t(QVHttpClient::kMaxBodySize - request->body.size())) {
        request->tooLarge = true;
        return 0;
    }
    request->body.append(data, static_cast<qsizetype>(n));
    return n;
}

// Returning 0 from the read callback tells curl that the upload is over, so a PUT sends no body.
size_t noUpload(char*, size_t, size_t, void*) { return 0; }

} // namespace

// Holds the multi handle, the sockets curl watches and every request in flight; q is the client,
// and it also serves as the context of every connection and queued call.
struct QVHttpClient::Impl {
    QVHttpClient* q;
    CURLM* multi = nullptr;
    QTimer timer;
    // Per socket the notifiers curl asked for. A notifier is disabled and
    // deleted later, never from inside its own signal.
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };
    std::map<curl_socket_t, Watch> sockets;
    std::map<CURL*, std::unique_ptr<Request>> requests;

    // The callbacks get this Impl as their user pointer. The timer's timeout calls act() with
    // CURL_SOCKET_TIMEOUT, which lets curl run its time-outs and retries.
    explicit Impl(QVHttpClient* owner) : q(owner) {
        initCurlOnce();
        multi = CurlLibrary::multi_init();
        CurlLibrary::multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::onSocketChange);
        CurlLibrary::multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        CurlLibrary::multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::onTimerChange);
        CurlLibrary::multi_setopt(multi, CURLMOPT_TIMERDATA, this);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, q, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    }

    // Each easy handle is removed and cleaned up before multi_cleanup. Clearing the map destroys
    // the done callbacks, so aborted requests never report.
    ~Impl() {
        timer.stop();
        for (auto& [easy, request] : requests) {
            CurlLibrary::multi_remove_handle(multi, easy);
            CurlLibrary::easy_cleanup(easy);
        }
        requests.clear();
        for (auto& [fd, watch] : sockets) drop(watch);
        CurlLibrary::multi_cleanup(multi);
    }

    // Disabling the notifier first stops it from firing again before its deferred deletion.
    static void drop(Watch& watch) {
        for (QSocketNotifier* n : {watch.read, watch.write}) {
            if (!n) continue;
            n->setEnabled(false);
            n->deleteLater();
        }
        watch = {};
    }

    // The notifier is a child of q. Its activation passes the socket and the CURL_CSELECT flag
    // back to curl.
    QSocketNotifier* notifier(curl_socket_t fd, QSocketNotifier::Type type, int flag) {
        auto* n = new QSocketNotifier(fd, type, q);
        QObject::connect(n, &QSocketNotifier::activated, q, [this, fd, flag] { act(fd, flag); });
        return n;
    }

    // operator[] creates the Watch on first mention of a socket. Notifiers are made lazily and
    // then only switched on or off: after CURL_POLL_INOUT followed by CURL_POLL_IN, the write
    // notifier stays but is disabled.
    static int onSocketChange(CURL*, curl_socket_t fd, int what, void* userp, void*) {
        auto* self = static_cast<Impl*>(userp);
        Watch& watch = self->sockets[fd];
        if (what == CURL_POLL_REMOVE) {
            drop(watch);
            self->sockets.erase(fd);
            return 0;
        }
        const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
        const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
        if (wantRead && !watch.read) watch.read = self->notifier(fd, QSocketNotifier::Read, CURL_CSELECT_IN);
        if (wantWrite && !watch.write) watch.write = self->notifier(fd, QSocketNotifier::Write, CURL_CSELECT_OUT);
        if (watch.read) watch.read->setEnabled(wantRead);
        if (watch.write) watch.write->setEnabled(wantWrite);
        return 0;
    }

    // curl passes -1 to drop the timer and 0 to act as soon as possible; start(0) fires on the
    // next event-loop pass.
    static int onTimerChange(CURLM*, long timeoutMs, void* userp) {
        auto* self = static_cast<Impl*>(userp);
        if (timeoutMs < 0) self->timer.stop();
        else self->timer.start(static_cast<int>(timeoutMs));
        return 0;
    }

    void act(curl_socket_t fd, int flags) {
        int running = 0;
        CurlLibrary::multi_socket_action(multi, fd, flags, &running);
        collectFinished();
    }

    // Messages for handles not in the map are skipped. The Request is moved out before the handle
    // is removed, so it outlives the map entry while its result is built.
    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = CurlLibrary::multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            auto it = requests.find(easy);
            if (it == requests.end()) continue;
            std::unique_ptr<Request> request = std::move(it->second);
            requests.erase(it);
            CurlLibrary::multi_remove_handle(multi, easy);

            QVHttpResult result;
            if (code == CURLE_OK) {
                // The status is read before easy_cleanup. Example: a 404 gives ok false and the
                // error "HTTP status 404: <url>", and the body is still kept; on curl failures the
                // status stays 0.
                CurlLibrary::easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
                result.body = std::move(request->body);
                result.ok = result.status >= 200 && result.status <= 299;
                if (!result.ok)
                    result.error = QStringLiteral("HTTP status %1: %2").arg(QString::number(result.status),
                                                                           QString::fromUtf8(request->url));
            } else if (request->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                result.error = QStringLiteral("Answer longer than %1 bytes: %2")
                                   .arg(QString::number(kMaxBodySize), QString::fromUtf8(request->url));
            } else {
                // The handle-specific message in errorBuffer is preferred; curl's generic text for
                // the code is used when the buffer is empty.
                const QString detail = request->errorBuffer[0] ? QString::fromUtf8(request->errorBuffer)
                                                                : QString::fromUtf8(CurlLibrary::easy_strerror(code));
                result.error = detail + QStringLiteral(": ") + QString::fromUtf8(request->url);
            }
            CurlLibrary::easy_cleanup(easy);

            // Delivered from the event loop: a callback may delete the client.
            QMetaObject::invokeMethod(
                q, [done = std::move(request->done), result] { runGuarded([&] { done(result); }); },
                Qt::QueuedConnection);
        }
    }
};

QVHttpClient::QVHttpClient(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this)) {}

QVHttpClient::~QVHttpClient() = default;

void QVHttpClient::get(const QByteArray& url, Done done) { send("GET", url, std::move(done)); }

void QVHttpClient::put(const QByteArray& url, Done done) { send("PUT", url, std::move(done)); }

void QVHttpClient::send(const char* method, const QByteArray& url, Done done) {
    auto request = std::make_unique<Request>();
    request->url = url;
    request->done = std::move(done);
    CURL* easy = CurlLibrary::easy_init();
    request->easy = easy;
    CurlLibrary::easy_setopt(easy, CURLOPT_URL, request->url.constData());
    CurlLibrary::easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // CURLOPT_NOSIGNAL stops curl from using signals for time-outs, which matters when other
    // threads are running.
    CurlLibrary::easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    CurlLibrary::easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kConnectTimeout.count()));
    // m_totalTimeout is read here, so setTotalTimeout only affects requests sent afterwards.
    CurlLibrary::easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(m_totalTimeout.count()));
    // The buffer lives inside the Request, which stays alive until collectFinished has read it.
    CurlLibrary::easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer);
    // Lets curl refuse an answer whose declared length is too long before any body arrives;
    // collectBody also covers answers without a declared length.
    CurlLibrary::easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodySize));
    CurlLibrary::easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collectBody);
    CurlLibrary::easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    if (qstrcmp(method, "PUT") == 0) {
        // An empty upload: "PUT" with "Content-Length: 0".
        CurlLibrary::easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        CurlLibrary::easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(0));
        CurlLibrary::easy_setopt(easy, CURLOPT_READFUNCTION, &noUpload);
    }
    // The request is stored before add_handle, so any completion curl reports finds its entry.
    d->requests.emplace(easy, std::move(request));
    CurlLibrary::multi_add_handle(d->multi, easy);
    // curl asks for its first timer from add_handle; the request starts from the event loop.
}
