/*
 * Keeps a form state's fixed id and its optional report file, turns them into an ordered JSON map,
 * and writes that map beside the report. guiJsonText formats the map and masks the user's name in
 * paths.
 */
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"

#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core/src/factories/qv_uuid_factory.h"
#include "pkg_core/src/utils/atomic_write.h"
#include "pkg_core_ui/src/utils/platform_util.h"

#include <QDir>

// The id is drawn once here and never reassigned.
FormParametersProvider::FormParametersProvider() : m_id(QVUuidFactory::instance().newUuid()) {}

void FormParametersProvider::setFile(std::optional<QString> file) {
    // Setting the same value, including unset over unset, does not notify.
    if (m_file == file) return;
    m_file = std::move(file);
    notifyListeners();
}

nlohmann::ordered_json FormParametersProvider::toJson() const {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    // ordered_json keeps "file" as the first key, ahead of whatever a subclass appends.
    if (m_file) map["file"] = FileExtension::resolvedPath(*m_file).toStdString();
    else map["file"] = nullptr;
    return map;
}

QString FormParametersProvider::guiJsonText(const nlohmann::ordered_json& map, const std::optional<QString>& username) {
    QString text = QString::fromStdString(map.dump(2));
    // Only slash-bounded matches are replaced: with the name "u1", "/home/u1/x" becomes
    // "/home/<username>/x", while "/home/u1x/" stays as it is.
    if (username && !username->isEmpty()) {
        const QString slash = QStringLiteral("/");
        text.replace(slash + *username + slash, QStringLiteral("/<username>/"));
    }
    return text;
}

void FormParametersProvider::doWriteToGuiJson() const {
    if (!m_file) return;
    const QString target = FileExtension::changeExtension(*m_file, QStringLiteral("gui"));
    const nlohmann::ordered_json map = toJson();
    // A map holding only "file" carries no form input, so nothing is written and no error is
    // raised.
    if (map.size() <= 1) return;
    const QString text = guiJsonText(map, PlatformUtil::username());
    const QString folder = FileExtension::parentPath(target);
    // The folder is created first because the atomic write needs it to exist.
    if (!QDir().mkpath(folder)) throw FileSystemException(QStringLiteral("Cannot create folder"), folder);
    writeFileAtomically(target, text.toUtf8());
}
