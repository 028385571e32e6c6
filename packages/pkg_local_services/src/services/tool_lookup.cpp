/*
 * Resolves a bare command name to the full path of an executable file by walking folder lists in
 * order. Tool folders, or folders the caller passes, come first, then the program search path,
 * which is either a fixed list or the PATH value split anew on each call. Each thread keeps its
 * own current lookup, and setCurrent replaces only the calling thread's.
 */
#include "pkg_local_services/src/services/tool_lookup.h"

#include <QDir>
#include <QFileInfo>

QStringList ToolLookup::defaultToolFolders() {
    return {QStringLiteral("/usr/local/bin"), QStringLiteral("/opt/homebrew/bin"),
            QStringLiteral("/home/linuxbrew/.linuxbrew/bin")};
}

QStringList ToolLookup::programSearchPath() const {
    if (searchPath) return *searchPath;
    // PATH is split with the platform's separator and empty entries are dropped, so "/a::/b"
    // searches "/a" then "/b".
    return qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
}

QString findExecutableIn(const QStringList& folders, const QString& command) {
    // A bare name only: a command with a folder part would escape the search.
    if (command.isEmpty() || command.contains(QLatin1Char('/'))) return {};
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        // A trailing slash is not doubled: "/usr/local/bin/" with "brew" gives
        // "/usr/local/bin/brew".
        const QString candidate = folder.endsWith(QLatin1Char('/')) ? folder + command
                                                                      : folder + QLatin1Char('/') + command;
        const QFileInfo info(candidate);
        // The first folder that holds a match wins; a folder named like the command fails isFile
        // and is passed over.
        if (info.isFile() && info.isExecutable()) return candidate;
    }
    return {};
}

QString ToolLookup::plain(const QString& command) const { return findExecutableIn(programSearchPath(), command); }

QString ToolLookup::withToolFolders(const QString& command) const { return withFolders(toolFolders, command); }

QString ToolLookup::withFolders(const QStringList& folders, const QString& command) const {
    return findExecutableIn(folders + programSearchPath(), command);
}

namespace {

ToolLookup& threadLookup() {
    // Default-constructed on first use in each thread, so a test thread's setCurrent leaves other
    // threads on the defaults.
    thread_local ToolLookup lookup;
    return lookup;
}

} // namespace

const ToolLookup& ToolLookup::current() { return threadLookup(); }
void ToolLookup::setCurrent(ToolLookup lookup) { threadLookup() = std::move(lookup); }
