#pragma once
// A stand-in pdfinfo for the job's tests: each "PDF" holds its page count as
// text; "broken" fails like the real tool on a damaged file, "silent" and
// "garbage" succeed with no answer and with one that holds no page count. And
// a way to run code on a fresh thread whose tool services see only given tool
// folders.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <thread>

#include "pkg_local_services/src/services/tool_lookup.h"

inline void writeFakePdfinfo(const QString& toolFolder) {
    const QString tool = toolFolder + QStringLiteral("/pdfinfo");
    QFile f(tool);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n"
            "pages=$(cat \"$6\") || exit 99\n"
            "if [ \"$pages\" = broken ]; then echo 'Syntax Error: broken' >&2; exit 1; fi\n"
            "if [ \"$pages\" = silent ]; then exit 0; fi\n"
            "if [ \"$pages\" = garbage ]; then echo 'Title: Pages'; exit 0; fi\n"
            "echo \"Pages:          $pages\"\n");
    f.close();
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A pdfinfo in folder that records its process id in pids and never answers
// for files whose path matches the shell pattern hangOn; others hold their page count.
inline QString writeHangingPdfinfo(const QString& folder, const QString& pids, const char* hangOn = "*") {
    QDir().mkpath(folder);
    const QString tool = folder + QStringLiteral("/pdfinfo");
    QFile f(tool);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho $$ >> '" + QFile::encodeName(pids) + "'\ncase \"$6\" in " + QByteArray(hangOn) +
            ") exec sleep 600;; esac\necho \"Pages: $(cat \"$6\")\"\n");
    f.close();
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// Runs fn on a new thread with only toolFolders searched; rethrows its error.
inline void onFreshThread(const QStringList& toolFolders, const std::function<void()>& fn) {
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            ToolLookup lookup;
            lookup.toolFolders = toolFolders;
            lookup.searchPath = QStringList{};
            ToolLookup::setCurrent(lookup);
            fn();
        } catch (...) {
            error = std::current_exception();
        }
    });
    worker.join();
    if (error) std::rethrow_exception(error);
}
