#pragma once
// The presence check most tool services share: look the command up (once per
// thread when found), throw the install hint when it is missing.

#include "pkg_local_services/src/interfaces/abstract_service.h"
#include "pkg_local_services/src/services/tool_lookup.h"

#include <QString>
#include <optional>

class ToolService : public AbstractService {
public:
    bool isPresent() override;

    // The cached answer; unset until a check produced one.
    const std::optional<bool>& present() const { return m_present; }
    // The executable the lookup found; empty until then.
    const QString& path() const { return m_path; }
    const QString& command() const { return m_command; }
    const QString& hint() const { return m_hint; }

    // Forgets the answer and searches with `lookup` at the next check: the
    // per-thread instances outlive the lookup they were made with.
    void useLookup(ToolLookup lookup);

protected:
    ToolService(ToolLookup lookup, QString command, QString hint);

    const ToolLookup& lookup() const { return m_lookup; }
    // The path of the command, empty when not found; by default with the tool folders.
    virtual QString find() const;
    // Runs once the command was found, before the file at path() is tested.
    virtual void afterFound() {}
    void setPath(QString path) { m_path = std::move(path); }

private:
    ToolLookup m_lookup;
    QString m_command;
    QString m_hint;
    std::optional<bool> m_present;
    QString m_path;
};

// Whether a file (not a folder) exists at path.
bool fileExistsAt(const QString& path);

// A service with nothing but the common check of one command. Tool names the
// command (`static constexpr const char* command`) and its install hint (`static QString hint()`).
template <class Tool>
class CommonToolService : public ToolService {
public:
    explicit CommonToolService(ToolLookup lookup = ToolLookup::current())
        : ToolService(std::move(lookup), QString::fromLatin1(Tool::command), Tool::hint()) {}

    // The calling thread's instance.
    static CommonToolService& instance() {
        thread_local CommonToolService service;
        return service;
    }
};
