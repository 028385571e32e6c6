#pragma once
// The typed model of one package manifest: read from YAML text, written back
// as a key-ordered map and as YAML text, and naming installer files.

#include "pkg_pubspec/src/enums/installer_type.h"
#include "pkg_pubspec/src/semver/version.h"
#include "pkg_pubspec/src/vo/dependencies.h"
#include "pkg_pubspec/src/vo/dependency_overrides.h"
#include "pkg_pubspec/src/vo/dev_dependencies.h"
#include "pkg_pubspec/src/vo/environment.h"
#include "pkg_pubspec/src/vo/executables.h"
#include "pkg_pubspec/src/vo/key_list.h"
#include "pkg_pubspec/src/vo/key_value.h"
#include "pkg_pubspec/src/vo/msix_config.h"
#include "pkg_pubspec/src/vo/platforms.h"
#include "pkg_pubspec/src/vo/qv_dependencies.h"
#include "pkg_pubspec/src/vo/qv_dependency_overrides.h"
#include "pkg_pubspec/src/vo/qv_dev_dependencies.h"
#include "pkg_pubspec/src/vo/screenshots.h"
#include "pkg_pubspec/src/vo/toolkit_section.h"
#include "pkg_pubspec/src/vo/uri_reference.h"
#include "pkg_pubspec/src/yaml/yaml_value.h"

#include <QString>

class QVPubspec {
public:
    // An empty document for a folder; reads nothing from it.
    explicit QVPubspec(QString directory);

    // Reads the text as the manifest of the folder ".". Never throws: a text
    // that cannot be read completely is reported on standard error (the
    // folder, then the failure) and the document keeps what was read.
    static QVPubspec fromString(const QString& text);

    // The manifest as a key-ordered map of plain values.
    YamlMap toJson() const;
    // The manifest as YAML text, ending with a line break. Throws
    // YamlException when an unread value holds a map key that is not a text.
    QString toString() const;

    // The bare file name of the release's installer of that type. Throws
    // QVException when the name, version or (for disk images) description is
    // unset, and passes on a failure of the processor-architecture service.
    QString getInstallerFile(InstallerType type) const;

    QString directory;
    KeyValue<QString> name{QStringLiteral("name"), false};
    KeyValue<Version> version{QStringLiteral("version"), false};
    KeyValue<QString> description{QStringLiteral("description"), false};
    KeyValue<UriReference> publish_to{QStringLiteral("publish_to"), true};
    KeyValue<UriReference> homepage{QStringLiteral("homepage"), true};
    KeyValue<UriReference> repository{QStringLiteral("repository"), true};
    KeyValue<UriReference> issue_tracker{QStringLiteral("issue_tracker"), true};
    KeyValue<UriReference> documentation{QStringLiteral("documentation"), true};
    KeyList<UriReference> funding{QStringLiteral("funding")};
    Environment environment;
    Dependencies dependencies;
    DevDependencies dev_dependencies;
    DependencyOverrides dependency_overrides;
    Executables executables;
    Platforms platforms;
    KeyList<UriReference> false_secrets{QStringLiteral("false_secrets")};
    Screenshots screenshots;
    KeyList<QString> topics{QStringLiteral("topics")};
    KeyList<QString> ignored_advisories{QStringLiteral("ignored_advisories")};
    ToolkitSection toolkit;
    QVDependencies qv_dependencies;
    QVDevDependencies qv_dev_dependencies;
    QVDependencyOverrides qv_dependency_overrides;
    KeyValue<QString> qv_status{QStringLiteral("qv_status"), true};
    KeyList<QString> qv_package_authors{QStringLiteral("qv_package_authors")};
    KeyList<QString> qv_formatting{QStringLiteral("qv_formatting")};
    KeyList<QString> qv_after_analyze{QStringLiteral("qv_after_analyze")};
    KeyList<QString> qv_after_generate{QStringLiteral("qv_after_generate")};
    KeyList<QString> qv_after_make{QStringLiteral("qv_after_make")};
    KeyList<QString> qv_before_analyze{QStringLiteral("qv_before_analyze")};
    KeyList<QString> qv_before_generate{QStringLiteral("qv_before_generate")};
    KeyList<QString> qv_before_make{QStringLiteral("qv_before_make")};
    MsixConfig msix_config;
    // Root keys that no reader handled, with their values as read, in document order.
    YamlMap unparsed;
};
