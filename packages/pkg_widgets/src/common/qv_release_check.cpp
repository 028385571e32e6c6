/*
 * Asks the package registry whether a newer release of the running build exists, then records its
 * use. start checks the base address and fetches the package entry. readPackageAnswer parses that
 * entry on a pool thread and yields the newer version, if any, with its installer file name. A
 * second request then checks that installer, and linkReady is emitted when it qualifies. Most
 * paths then send a usage record through the first client, and end emits finished once. A failed
 * first request, an unusable base or an unreadable package answer goes through fail, which skips
 * the record.
 */
#include "pkg_widgets/src/common/qv_release_check.h"

#include "pkg_core/src/utils/bounded_json.h"
#include "pkg_core/src/utils/environment.h"
#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/utils/platform_util.h"
#include "pkg_pubspec/src/enums/installer_type.h"
#include "pkg_pubspec/src/qv_pubspec.h"
#include "pkg_pubspec/src/semver/version.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_widgets/src/common/qv_http_client.h"

#include <QFutureWatcher>
#include <QSysInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <QUrl>

namespace {

using Json = nlohmann::json;

const Logger& logger() { return Logger::get(QStringLiteral("QVKravixVersion")); }

// A JSON value as its plain text: a string as it is, anything else as JSON.
QString plainText(const Json* value) {
    // A missing value reads as the text "null", which is what lands in the manifest for an absent
    // name or description.
    if (!value) return QStringLiteral("null");
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

// object[key] when object is a map holding it, null when absent; a value of
// another shape on the way is a failure.
const Json* child(const Json* object, const char* key) {
    // A null object passes through, so nested lookups such as child(child(...)) stay null without
    // checks at each step.
    if (!object || object->is_null()) return nullptr;
    // The exception reaches reading(), which turns it into a failed Reading.
    if (!object->is_object()) throw std::runtime_error(std::string("Not an object where \"") + key + "\" was expected");
    const auto it = object->find(key);
    // An explicit JSON null counts the same as an absent key.
    if (it == object->end() || it->is_null()) return nullptr;
    return &*it;
}

// What a reading off the interface thread gave: its value, or its error's text.
template <typename T>
struct Reading {
    T value{};
    bool failed = false;
    QString error;
};

template <typename F>
auto reading(F read) -> Reading<decltype(read())> {
    // Every exception is caught, so none escapes the pool thread. Its text travels back in the
    // Reading, and value keeps its default.
    try {
        return {read(), false, QString()};
    } catch (...) {
        return {{}, true, errorText(std::current_exception())};
    }
}

bool isJsonObject(const QByteArray& body) {
    return BoundedJson::parse(std::string_view(body.constData(), size_t(body.size()))).is_object();
}

// Runs work on a pool thread and hands its result to done on context's
// thread, only while context lives.
template <typename R, typename Work, typename Done>
void offThread(QObject* context, Work work, Done done) {
    // The watcher is parented to context and the slot is bound to context, so done never runs
    // after context is destroyed.
    auto* watcher = new QFutureWatcher<R>(context);
    QObject::connect(watcher, &QFutureWatcher<R>::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        runGuarded([&] { done(watcher->result()); });
    });
    // The future is set only after the connection, so the finished signal cannot be missed.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

QString QVReleaseCheck::runningOperatingSystem() { return PlatformUtil::operatingSystemName(); }

QString QVReleaseCheck::registryAddress() {
    try {
        // A throwing lookup gives an empty base, which isUsableBase rejects, so start then fails.
        return kKravixHostedUrl();
    } catch (...) {
        logger().fine(errorText(std::current_exception()));
        return {};
    }
}

QVReleaseCheck::Settings QVReleaseCheck::defaultSettings(const QVBuildVersion& buildVersion) {
    Settings s;
    s.base = registryAddress();
    s.buildVersion = buildVersion;
    s.user = PlatformUtil::username();
    s.host = QSysInfo::machineHostName();
    s.operatingSystem = runningOperatingSystem();
    // Stored as a callable and invoked later in readPackageAnswer, on the pool thread, with the
    // parsed manifest.
    s.installerFile = [](const QVPubspec& pubspec) {
        return pubspec.getInstallerFile(InstallerTypeInfo::fromPlatform());
    };
    return s;
}

QByteArray QVReleaseCheck::encodeSegment(const QString& segment) {
    // A segment of dots alone would climb the path once normalised.
    if (segment == QLatin1String(".")) return QByteArrayLiteral("%2E");
    if (segment == QLatin1String("..")) return QByteArrayLiteral("%2E%2E");
    return QUrl::toPercentEncoding(segment);
}

bool QVReleaseCheck::isUsableBase(const QString& base) {
    // Paths are appended to the base by plain concatenation, so a query or fragment would end up
    // in front of them. Such bases are refused.
    const QUrl url(base, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

QVReleaseCheck::QVReleaseCheck(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)) {}

QVReleaseCheck::~QVReleaseCheck() = default;

QByteArray QVReleaseCheck::base() const { return QUrl(m_settings.base, QUrl::StrictMode).toEncoded(); }

void QVReleaseCheck::start() {
    // A second call does nothing, so each check runs at most once.
    if (m_started) return;
    m_started = true;
    if (!isUsableBase(m_settings.base)) {
        fail(QStringLiteral("No usable registry address: ") + m_settings.base);
        return;
    }
    // Parented to this. sendUsageRecord reuses it, which is why the record is sent only on paths
    // that got past this point.
    m_client = new QVHttpClient(this);
    m_client->setTotalTimeout(m_settings.requestTimeout);
    m_client->get(base() + "/api/packages/" + encodeSegment(m_settings.buildVersion.name),
                  [this](const QVHttpResult& result) { onPackageAnswer(result); });
}

void QVReleaseCheck::onPackageAnswer(const QVHttpResult& result) {
    if (!result.ok) return fail(result.error);
    // Any status other than 200 means no release information, and the check goes straight to the
    // usage record.
    if (result.status != 200) return sendUsageRecord();
    // The body and the settings are copied into the worker, so the pool thread never touches this.
    offThread<Reading<std::optional<NewRelease>>>(
        this, [body = result.body, settings = m_settings] { return reading([&] { return readPackageAnswer(body, settings); }); },
        [this](const Reading<std::optional<NewRelease>>& read) {
            if (read.failed) return fail(read.error);
            onCheckResponse(read.value);
        });
}

std::optional<QVReleaseCheck::NewRelease> QVReleaseCheck::readPackageAnswer(const QByteArray& body,
                                                                          const Settings& settings) {
    const Json answer = BoundedJson::parse(std::string_view(body.constData(), size_t(body.size())));
    if (!answer.is_object()) return std::nullopt;

    const QString runningText = settings.buildVersion.versionNumber();
    const Version running = Version::parse(runningText);
    const Json* pubspec = child(child(&answer, "latest"), "pubspec");
    const Json* versionValue = child(pubspec, "version");
    const QString versionText = plainText(versionValue);
    // Shown in the footer: a longer one is no version we would offer.
    if (versionText.size() > kMaxVersionLength)
        throw std::runtime_error("Version text longer than " + std::to_string(kMaxVersionLength) + " characters");
    // Without a version, latest equals running. For example, a missing "version" makes running <
    // latest false, so the result is nullopt.
    const Version latest = versionValue ? Version::parse(versionText) : running;
    if (!(running < latest)) return std::nullopt;

    // Builds a three-field manifest text, so that QVPubspec::fromString can produce the pubspec
    // that installerFile takes.
    const QString manifest = QStringLiteral("name: ") + plainText(child(pubspec, "name")) + u'\n' +
                             QStringLiteral("version: ") + versionText + u'\n' +
                             QStringLiteral("description: ") + plainText(child(pubspec, "description")) + u'\n';
    return NewRelease{latest.toString(), settings.installerFile(QVPubspec::fromString(manifest))};
}

void QVReleaseCheck::onCheckResponse(const std::optional<NewRelease>& newer) {
    if (!newer) return sendUsageRecord();
    // A failure from here on ends only the installer query.
    try {
        m_installerClient = new QVHttpClient(this);
        m_installerClient->setTotalTimeout(m_settings.requestTimeout);
        m_installerClient->get(
            base() + "/api/installers/" + encodeSegment(m_settings.buildVersion.name) + "/versions/" +
                encodeSegment(newer->version) + '/' + encodeSegment(newer->installerFile),
            [this, newVersion = newer->version](const QVHttpResult& result) { onInstallerAnswer(result, newVersion); });
    } catch (...) {
        logger().fine(errorText(std::current_exception()));
        sendUsageRecord();
    }
}

void QVReleaseCheck::onInstallerAnswer(const QVHttpResult& result, const QString& newVersion) {
    if (!result.ok) {
        logger().fine(result.error);
        return sendUsageRecord();
    }
    // A status other than 200 still shows the link. With status 200, the link shows only if the
    // body parses as a JSON object.
    if (result.status != 200) {
        showLink(newVersion);
        return sendUsageRecord();
    }
    offThread<Reading<bool>>(
        this, [body = result.body] { return reading([&] { return isJsonObject(body); }); },
        [this, newVersion](const Reading<bool>& read) {
            if (read.failed) logger().fine(read.error);
            else if (read.value) showLink(newVersion);
            sendUsageRecord();
        });
}

void QVReleaseCheck::showLink(const QString& newVersion) {
    // The link leads to the package page, not to the installer path that was queried.
    emit linkReady(QString::fromUtf8(base() + "/packages/" + encodeSegment(m_settings.buildVersion.name)),
                   QStringLiteral("Download ") + newVersion);
}

void QVReleaseCheck::sendUsageRecord() {
    // A user that is not known is recorded as "--".
    const QString user = m_settings.user.value_or(QStringLiteral("--"));
    const QByteArray path = "/api/record/" + encodeSegment(m_settings.buildVersion.name) + '/' +
                            encodeSegment(m_settings.buildVersion.versionNumber()) + '/' + encodeSegment(user) + '/' +
                            encodeSegment(m_settings.host) + '/' + encodeSegment(m_settings.operatingSystem);
    // The callback ends the check whether or not the record succeeded. Errors are only logged.
    m_client->put(base() + path,
                  [this](const QVHttpResult& result) {
                      if (!result.ok) logger().fine(result.error);
                      end();
                  });
}

void QVReleaseCheck::fail(const QString& text) {
    logger().fine(text);
    end();
}

void QVReleaseCheck::end() {
    // The guard ensures finished is emitted at most once.
    if (m_ended) return;
    m_ended = true;
    emit finished();
}
