/*
 * Builds a temporary folder of executable shell scripts that stand in for command-line tools, plus
 * file, thread, PDF and tool-search helpers for the service tests. Each script written by add
 * first appends "x" to "<script path>.calls" and then runs its body, and calls() counts the lines
 * of that file. lookup() aims the tool folders at the script folder and empties the search path,
 * so a service built from it sees only the fakes.
 */
#include "fake_tools.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <exception>
#include <thread>

// m_folder is computed from m_dir, so m_dir must be declared first, as it is in the header, or the
// temporary path would not exist yet.
FakeTools::FakeTools() : m_folder(QDir(m_dir.path()).filePath(QStringLiteral("bin"))) {
    QDir().mkpath(m_folder);
    QDir().mkpath(emptyFolder());
}

QString FakeTools::emptyFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("empty")); }

QString FakeTools::add(const QString& name, const QString& body) {
    const QString path = QDir(m_folder).filePath(name);
    // The call is counted before the body runs, so a body that exits or execs still counts once.
    writeText(path, QStringLiteral("#!/bin/sh\necho x >> '%1.calls'\n%2\n").arg(path, body));
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return path;
}

QString FakeTools::addPrinting(const QString& name, const QString& output, int exitCode) {
    // The text goes in its own file and is printed with cat, so it needs no shell quoting.
    const QString outputFile = QDir(m_folder).filePath(name + QStringLiteral(".out"));
    writeText(outputFile, output);
    return add(name, QStringLiteral("cat '%1'\nexit %2").arg(outputFile).arg(exitCode));
}

int FakeTools::calls(const QString& name) const {
    // A missing .calls file reads as empty and gives 0; each run adds one line, so three runs give
    // 3.
    return int(readText(QDir(m_folder).filePath(name + QStringLiteral(".calls"))).count(QLatin1Char('\n')));
}

ToolLookup FakeTools::lookup() const {
    ToolLookup lookup;
    lookup.toolFolders = {m_folder};
    lookup.homebrewFolders = {m_folder};
    // An empty search path keeps the machine's PATH out of the lookup.
    lookup.searchPath = QStringList{};
    lookup.lumaroVolume = QDir(m_dir.path()).filePath(QStringLiteral("Volumes/media"));
    return lookup;
}

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

void writeText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
    file.write(text.toUtf8());
}

void runOnFreshThread(const std::function<void()>& fn) {
    std::exception_ptr error;
    // error is captured by reference and read only after join, so the exception moves to the
    // caller's thread without a race.
    std::thread thread([&] {
        try {
            fn();
        } catch (...) {
            error = std::current_exception();
        }
    });
    thread.join();
    if (error) std::rethrow_exception(error);
}

QString systemToolFolder(const QString& name) {
    const QStringList toolFolders = ToolLookup::defaultToolFolders();
    for (const QString& folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Entries are cleaned before the comparison, so "/usr/local/bin/" is skipped like
        // "/usr/local/bin".
        if (toolFolders.contains(QDir::cleanPath(folder))) continue;
        if (!findExecutableIn({folder}, name).isEmpty()) return folder;
    }
    return {};
}

void writePdf(const QString& path, const QList<QSizeF>& pageSizesInPoints, const QString& title) {
    QPdfWriter writer(path);
    if (!title.isEmpty()) writer.setTitle(title);
    writer.setPageMargins(QMarginsF());
    // The first page's size must be set before QPainter begins; first() needs a non-empty list.
    writer.setPageSize(QPageSize(pageSizesInPoints.first(), QPageSize::Point));
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pageSizesInPoints.size(); ++i) {
        if (i > 0) {
            // A later page's size is set before newPage so that the new page takes it.
            writer.setPageSize(QPageSize(pageSizesInPoints[i], QPageSize::Point));
            writer.newPage();
        }
        painter.drawText(QPointF(10, 20), QStringLiteral("page %1").arg(i + 1));
    }
    painter.end();
}
