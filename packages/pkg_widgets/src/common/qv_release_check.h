#pragma once
// The release check against the package registry:
//   1. GET  base/api/packages/<package>
//   2. GET  base/api/installers/<package>/versions/<new version>/<installer file>
//      (only when the registry's latest version is newer than the running one)
//   3. PUT  base/api/record/<package>/<running version>/<user>/<host>/<os>
//      (once 1 and the reading of its answer have ended without failure)
// Every failure ends the check silently: its text goes to the FINE level of
// the logger "QVKravixVersion". Path segments are percent-encoded, so no
// name can change which resource a request addresses. Answers are read off
// the interface thread, at most 1 MiB and JSON nested at most 64 levels; a
// version text longer than kMaxVersionLength is a failure too.

#include "pkg_core/src/vo/qv_build_version.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QVHttpClient;
class QVPubspec;
struct QVHttpResult;

class QVReleaseCheck : public QObject {
    Q_OBJECT

public:
    struct Settings {
        QString base;                   // registry base address; the check is skipped when it is no http(s) address
        QVBuildVersion buildVersion;
        std::optional<QString> user;    // operating-system user name; "--" when absent
        QString host;                   // machine host name
        QString operatingSystem;        // "macos", "linux", "windows", ...
        // The installer file name of a release; throws when it cannot be named.
        std::function<QString(const QVPubspec&)> installerFile;
        std::chrono::milliseconds requestTimeout{5000};
    };

    // Settings of the running program: registryAddress(), PlatformUtil::username,
    // the host name, the system's name and the installer of this platform.
    static Settings defaultSettings(const QVBuildVersion& buildVersion);
    // kKravixHostedUrl, or an empty text (no registry) when it cannot be had:
    // the check and the registry links fail quietly, whatever the reason (a
    // settings file gone bad), its text going where the check's failures go.
    static QString registryAddress();
    static constexpr qsizetype kMaxVersionLength = 64;
    static QString runningOperatingSystem();

    // One path segment in percent-encoded form ("." and ".." included).
    static QByteArray encodeSegment(const QString& segment);
    static bool isUsableBase(const QString& base);

    explicit QVReleaseCheck(Settings settings, QObject* parent = nullptr);
    ~QVReleaseCheck() override;

    // Runs the check once; later calls do nothing.
    void start();

    const Settings& settings() const { return m_settings; }

    // What the package answer says: a newer release and its installer file,
    // or nothing newer. Throws when the answer cannot be read. Runs on any thread.
    struct NewRelease {
        QString version;
        QString installerFile;
    };
    static std::optional<NewRelease> readPackageAnswer(const QByteArray& body, const Settings& settings);

signals:
    // A newer release with an installer exists.
    void linkReady(const QString& downloadUrl, const QString& downloadText);
    // The check has ended, with or without a link, successfully or not.
    void finished();

private:
    void onPackageAnswer(const QVHttpResult& result);
    // Asks for the installer of a newer release; the usage record follows
    // the installer query, or comes at once when there is nothing newer.
    void onCheckResponse(const std::optional<NewRelease>& newer);
    void onInstallerAnswer(const QVHttpResult& result, const QString& newVersion);
    void sendUsageRecord();
    void showLink(const QString& newVersion);
    void fail(const QString& text);
    void end();

    // The base address in its normalised encoded form.
    QByteArray base() const;

    Settings m_settings;
    QPointer<QVHttpClient> m_client;
    QPointer<QVHttpClient> m_installerClient;
    bool m_started = false;
    bool m_ended = false;
};
