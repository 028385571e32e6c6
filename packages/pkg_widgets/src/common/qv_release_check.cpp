#include "pkg_widgets/src/common/qv_release_check.h"

#include "pkg_core/src/utils/environment.h"
#include "pkg_core/src/utils/logger.h"
#include "pkg_core_ui/src/utils/platform_util.h"
#include "pkg_pubspec/src/enums/installer_type.h"
#include "pkg_pubspec/src/qv_pubspec.h"
#include "pkg_pubspec/src/semver/version.h"
#include "pkg_state_management/src/uncaught_error.h"
#include "pkg_widgets/src/common/qv_http_client.h"

#include <QSysInfo>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

const Logger& logger() { return Logger::get(QStringLiteral("QVKravixVersion")); }

// A JSON value as its plain text: a string as it is, anything else as JSON.
QString plainText(const Json* value) {
    if (!value) return QStringLiteral("null");
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

// object[key] when object is a map holding it, null when absent; a value of
// another shape on the way is a failure.
const Json* child(const Json* object, const char* key) {
    if (!object || object->is_null()) return nullptr;
    if (!object->is_object()) throw std::runtime_error(std::string("Not an object where \"") + key + "\" was expected");
    const auto it = object->find(key);
    if (it == object->end() || it->is_null()) return nullptr;
    return &*it;
}

} // namespace

QString QVReleaseCheck::runningOperatingSystem() { return PlatformUtil::operatingSystemName(); }

QVReleaseCheck::Settings QVReleaseCheck::defaultSettings(const QVBuildVersion& buildVersion) {
    Settings s;
    s.base = kKravixHostedUrl();
    s.buildVersion = buildVersion;
    s.user = PlatformUtil::username();
    s.host = QSysInfo::machineHostName();
    s.operatingSystem = runningOperatingSystem();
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
    const QUrl url(base, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

QVReleaseCheck::QVReleaseCheck(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)) {}

QVReleaseCheck::~QVReleaseCheck() = default;

QByteArray QVReleaseCheck::base() const { return QUrl(m_settings.base, QUrl::StrictMode).toEncoded(); }

void QVReleaseCheck::start() {
    if (m_started) return;
    m_started = true;
    if (!isUsableBase(m_settings.base)) {
        fail(QStringLiteral("No usable registry address: ") + m_settings.base);
        return;
    }
    m_client = new QVHttpClient(this);
    m_client->setTotalTimeout(m_settings.requestTimeout);
    m_client->get(base() + "/api/packages/" + encodeSegment(m_settings.buildVersion.name),
                  [this](const QVHttpResult& result) { onPackageAnswer(result); });
}

void QVReleaseCheck::onPackageAnswer(const QVHttpResult& result) {
    if (!result.ok) return fail(result.error);
    bool sendRecordNow = true;
    if (result.status == 200) {
        try {
            sendRecordNow = onCheckResponse(result.body);
        } catch (...) {
            return fail(errorText(std::current_exception()));
        }
    }
    if (sendRecordNow) sendUsageRecord();
}

bool QVReleaseCheck::onCheckResponse(const QByteArray& body) {
    const Json answer = Json::parse(body.constData(), body.constData() + body.size());
    if (!answer.is_object()) return true;

    const QString runningText = m_settings.buildVersion.versionNumber();
    const Version running = Version::parse(runningText);
    const Json* pubspec = child(child(&answer, "latest"), "pubspec");
    const Json* versionValue = child(pubspec, "version");
    const Version latest = versionValue ? Version::parse(plainText(versionValue)) : running;
    if (!(running < latest)) return true;

    const QString manifest = QStringLiteral("name: ") + plainText(child(pubspec, "name")) + u'\n' +
                             QStringLiteral("version: ") + plainText(versionValue) + u'\n' +
                             QStringLiteral("description: ") + plainText(child(pubspec, "description")) + u'\n';
    const QString installerFile = m_settings.installerFile(QVPubspec::fromString(manifest));
    const QString newVersion = latest.toString();

    // A failure from here on ends only the installer query.
    try {
        m_installerClient = new QVHttpClient(this);
        m_installerClient->setTotalTimeout(m_settings.requestTimeout);
        m_installerClient->get(
            base() + "/api/installers/" + encodeSegment(m_settings.buildVersion.name) + "/versions/" +
                encodeSegment(newVersion) + '/' + encodeSegment(installerFile),
            [this, newVersion](const QVHttpResult& result) {
                onInstallerAnswer(result, newVersion);
                sendUsageRecord();
            });
    } catch (...) {
        logger().fine(errorText(std::current_exception()));
        return true;
    }
    return false;
}

void QVReleaseCheck::onInstallerAnswer(const QVHttpResult& result, const QString& newVersion) {
    if (!result.ok) {
        logger().fine(result.error);
        return;
    }
    if (result.status != 200) return showLink(newVersion);
    try {
        const Json answer = Json::parse(result.body.constData(), result.body.constData() + result.body.size());
        if (answer.is_object()) showLink(newVersion);
    } catch (...) {
        logger().fine(errorText(std::current_exception()));
    }
}

void QVReleaseCheck::showLink(const QString& newVersion) {
    emit linkReady(QString::fromUtf8(base() + "/packages/" + encodeSegment(m_settings.buildVersion.name)),
                   QStringLiteral("Download ") + newVersion);
}

void QVReleaseCheck::sendUsageRecord() {
    const QString user = m_settings.user.value_or(QStringLiteral("--"));
    const QByteArray path = "/api/record/" + encodeSegment(m_settings.buildVersion.name) + '/' +
                            encodeSegment(m_settings.buildVersion.versionNumber()) + '/' + encodeSegment(user) + '/' +
                            encodeSegment(m_settings.host) + '/' + encodeSegment(m_settings.operatingSystem);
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
    if (m_ended) return;
    m_ended = true;
    emit finished();
}
