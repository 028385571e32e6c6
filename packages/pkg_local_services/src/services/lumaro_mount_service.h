#pragma once
// The Lumaro media volume, mounted as a local folder.

#include "pkg_local_services/src/interfaces/abstract_service.h"
#include "pkg_local_services/src/services/tool_lookup.h"

#include <QString>
#include <optional>

class LumaroMountService : public AbstractService {
public:
    explicit LumaroMountService(ToolLookup lookup = ToolLookup::current());
    // The calling thread's instance.
    static LumaroMountService& instance();

    // True once the folder exists and holds an entry; until then every call looks
    // again and throws the hint.
    bool isPresent() override;

    const QString& folder() const { return m_folder; }
    const std::optional<bool>& present() const { return m_present; }

private:
    QString m_folder;
    std::optional<bool> m_present;
};
