#pragma once
// The Homebrew package manager: is it installed, and are several of its packages outdated?

#include "pkg_local_services/src/interfaces/abstract_service.h"
#include "pkg_local_services/src/services/tool_lookup.h"

#include <QString>
#include <optional>

class BrewService : public AbstractService {
public:
    explicit BrewService(ToolLookup lookup = ToolLookup::current());
    // The calling thread's instance.
    static BrewService& instance();

    // False when Homebrew is not installed: it is never required. Throws the hint
    // only once, when the lookup found `brew` but no file is there.
    bool isPresent() override;
    // Whether `brew outdated` prints two or more non-empty lines. False without
    // Homebrew; throws ProcessException when `brew` cannot be started.
    bool hasOutdatedFormulae();

    const std::optional<bool>& present() const { return m_present; }
    const QString& path() const { return m_path; }

private:
    ToolLookup m_lookup;
    std::optional<bool> m_present;
    QString m_path;
};
