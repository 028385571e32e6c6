/*
 * MSIX packaging settings held as eleven optional keyed values. The section is written only when a
 * display name is set. textEntries lets toJson walk the ten text entries through member pointers.
 * The one bool entry, install_certificate, is written separately after them.
 */
#pragma once
// The Windows MSIX packaging settings ("msix_config").

#include "pkg_pubspec/src/vo/key_value.h"

#include <array>

class MsixConfig {
public:
    // Other entries alone never make the section appear; an empty display name counts as absent.
    bool isPresent() const { return display_name.value && !display_name.value->isEmpty(); }

    // Adds "msix_config" only with a display name; then every entry that holds a value.
    void toJson(YamlMap& map) const {
        if (!isPresent()) return;
        YamlMap section;
        // Each entry writes itself only when present, so unset or empty texts are skipped.
        for (auto entry : textEntries()) (this->*entry).toJson(section);
        // Kept out of the array because its type is KeyValue<bool>, not KeyValue<QString>.
        install_certificate.toJson(section);
        map.set(key, YamlValue(std::move(section)));
    }

    // The ten text entries, in field order.
    static std::array<KeyValue<QString> MsixConfig::*, 10> textEntries() {
        // A new text field is written only if it is added both here and to the array size.
        return {&MsixConfig::display_name,    &MsixConfig::publisher_display_name, &MsixConfig::identity_name,
                &MsixConfig::msix_version,    &MsixConfig::logo_path,              &MsixConfig::output_path,
                &MsixConfig::output_name,     &MsixConfig::certificate_path,       &MsixConfig::certificate_password,
                &MsixConfig::capabilities};
    }

    QString key = QStringLiteral("msix_config");
    KeyValue<QString> display_name{QStringLiteral("display_name"), true};
    KeyValue<QString> publisher_display_name{QStringLiteral("publisher_display_name"), true};
    KeyValue<QString> identity_name{QStringLiteral("identity_name"), true};
    KeyValue<QString> msix_version{QStringLiteral("msix_version"), true};
    KeyValue<QString> logo_path{QStringLiteral("logo_path"), true};
    KeyValue<QString> output_path{QStringLiteral("output_path"), true};
    KeyValue<QString> output_name{QStringLiteral("output_name"), true};
    KeyValue<QString> certificate_path{QStringLiteral("certificate_path"), true};
    KeyValue<QString> certificate_password{QStringLiteral("certificate_password"), true};
    KeyValue<QString> capabilities{QStringLiteral("capabilities"), true};
    KeyValue<bool> install_certificate{QStringLiteral("install_certificate"), true};
};
