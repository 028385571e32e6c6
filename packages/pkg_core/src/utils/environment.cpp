#include "pkg_core/src/utils/environment.h"

#include "pkg_core/src/exceptions/settings_file_exception.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/bounded_json.h"
#include "pkg_core/src/utils/env_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <optional>
#include <stdexcept>

#ifndef MIRVO_PUBLISH_TO
#define MIRVO_PUBLISH_TO "https://kravix.torvak.example"
#endif

namespace {

const QString kKey = QStringLiteral("PUBLISH_TO");

std::optional<QString> findUpward(const QString& fileName, const QString& workingFolder) {
    QString candidate = FileExtension::withParent(fileName, workingFolder);
    for (;;) {
        if (QFileInfo(candidate).isFile()) return candidate;
        const QString next = FileExtension::withParent(
            fileName, FileExtension::parentPath(FileExtension::parentPath(candidate)));
        if (next == candidate) return std::nullopt;
        candidate = next;
    }
}

// The address is sent requests and opened in the browser: only a real web address serves.
bool isUsableAddress(const QString& address) {
    const QUrl url(address);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

std::optional<QString> readValue(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = StringExtension::trimAll(QString::fromUtf8(file.readAll()));
    if (text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'))) {
        nlohmann::json json;
        try {
            json = BoundedJson::parse(text.toStdString());
        } catch (const std::exception& e) {
            throw SettingsFileException(QFileInfo(path).absoluteFilePath(), QString::fromUtf8(e.what()));
        }
        if (json.is_object() && json.contains(key.toStdString())) {
            const auto& value = json[key.toStdString()];
            return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    const EnvFile env = EnvFile::load(QFileInfo(path).absoluteFilePath());
    const QString value = env.value(key);
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

} // namespace

QString defaultRegistryAddress() { return QStringLiteral(MIRVO_PUBLISH_TO); }

QString stringFromEnvironment(const QString& fileName, const QString& workingFolder) {
    const auto path = findUpward(fileName, workingFolder);
    if (!path) return defaultRegistryAddress();
    const auto address = readValue(*path, kKey);
    if (!address) return defaultRegistryAddress();
    // A given but unusable address means no registry at all, not the built-in one.
    return isUsableAddress(*address) ? *address : QString();
}

QString stringFromEnvironment(const QString& fileName) {
    return stringFromEnvironment(fileName, QDir::currentPath());
}

const QString& kKravixHostedUrl() {
    // Not cached on failure: a later use tries again.
    thread_local std::optional<QString> value;
    if (!value) value = stringFromEnvironment(QStringLiteral("torvak_qv.env"));
    return *value;
}

std::optional<QString> valueFromEnvironment(const QString& fileName, const QString& key, const QString& workingFolder) {
    const auto path = findUpward(fileName, workingFolder);
    if (!path) return std::nullopt;
    return readValue(*path, key);
}

std::optional<QString> deploymentSetting(const QString& key) {
    return valueFromEnvironment(QStringLiteral("torvak_qv.env"), key, QDir::currentPath());
}

void checkDeploymentSettings() { deploymentSetting(kKey); }
