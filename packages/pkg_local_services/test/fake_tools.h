#pragma once
// A temporary folder of small fake command-line tools for the service tests.
// Every fake appends a line to "<name>.calls" beside it when it runs.

#include "pkg_local_services/src/services/tool_lookup.h"

#include <QSizeF>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class FakeTools {
public:
    FakeTools();

    const QString& folder() const { return m_folder; }
    // Writes an executable shell script `name` running `body` after counting the call.
    QString add(const QString& name, const QString& body);
    // Prints `output` on standard output and exits with exitCode.
    QString addPrinting(const QString& name, const QString& output, int exitCode = 0);
    // How often the fake `name` ran.
    int calls(const QString& name) const;
    // A second, empty folder (for a search path or tool folder without tools).
    QString emptyFolder() const;

    // Tool folders: this folder only; no search path of the machine.
    ToolLookup lookup() const;

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

QString readText(const QString& path);
void writeText(const QString& path, const QString& text);

// Runs fn on a new thread, where every service instance and the current lookup
// start fresh; rethrows what fn threw.
void runOnFreshThread(const std::function<void()>& fn);

// The folder of the machine's own `name`, outside the tool folders (a tool in
// /usr/local/bin must not count); empty when there is none.
QString systemToolFolder(const QString& name);

// A PDF with one page per size (in points), written with QPdfWriter.
// title: the document's Title entry (none when empty).
void writePdf(const QString& path, const QList<QSizeF>& pageSizesInPoints, const QString& title = {});
