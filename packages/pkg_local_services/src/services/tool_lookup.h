#pragma once
// Where the tool services look for their commands. Each thread has its own
// current lookup (the defaults unless set), read when a service instance is made;
// tests hand services a folder of fake tools instead of the machine's.

#include <QString>
#include <QStringList>
#include <optional>

struct ToolLookup {
    // Searched in this order ahead of the search path.
    QStringList toolFolders = defaultToolFolders();
    // The Homebrew service searches only these ahead of the search path.
    QStringList homebrewFolders = {QStringLiteral("/usr/local/bin")};
    // The program's own search path; unset: the PATH environment value at each lookup.
    std::optional<QStringList> searchPath;
    // The mounted media volume the Lumaro service checks.
    QString lumaroVolume = QStringLiteral("/Volumes/media");

    static QStringList defaultToolFolders();

    QStringList programSearchPath() const;
    // Full path of the first executable `command` in the search path; empty when none.
    QString plain(const QString& command) const;
    // The same with the tool folders searched first.
    QString withToolFolders(const QString& command) const;
    // The same with `folders` searched first.
    QString withFolders(const QStringList& folders, const QString& command) const;

    // The calling thread's lookup.
    static const ToolLookup& current();
    static void setCurrent(ToolLookup lookup);
};

// The first executable file named `command` in `folders`; empty when none.
QString findExecutableIn(const QStringList& folders, const QString& command);
