/*
 * Unit tests, run under GoogleTest against real files in throw-away temporary folders, for the
 * path helpers of FileExtension and DirectoryExtension and for writeFileAtomically. The path cases
 * fix text-only rules: how dot components fold, how parents and names are found, and which
 * character separates folders. The file cases check what deleteSyncIfExists returns and throws.
 * They also check that an atomic write replaces the whole file, leaves no stray files, refuses
 * symbolic links and keeps the old file's permission bits. Each test builds its own QTemporaryDir,
 * so the tests share no state and need no order.
 */
#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core/src/utils/atomic_write.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

TEST(FileExtension, ResolvedPathFoldsDotsAndEmptyComponents) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"/a/./b//c", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/a/../../b", "/../b"}, {"/../../x", "/x"},
        {"/", "/"}, {"/a/,,/b", "/a/../b"},
    };
    // Each case must give the same result from both classes, which holds the two resolvers to one
    // rule; the input is streamed into the failure message to name the failing case.
    for (const auto& c : cases) {
        EXPECT_EQ(FileExtension::resolvedPath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(DirectoryExtension::resolvedPath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
    // A relative path is resolved against the process's current folder, so 'x/../y' folds to 'y'
    // directly under it.
    EXPECT_EQ(FileExtension::resolvedPath(QStringLiteral("x/../y")),
              FileExtension::resolvedPath(QDir::currentPath()) + QStringLiteral("/y"));
}

TEST(FileExtension, ChangeExtensionKeepsTheFolder) {
    struct Case { const char* path; const char* ext; const char* out; };
    const Case cases[] = {
        {"/data/report.md", "log", "/data/report.log"},   {"/data/report.md", ".gui", "/data/report.gui"},
        {"/data/archive.tar.gz", "log", "/data/archive.tar.log"}, {"/data/README", "log", "/data/README.log"},
        {"report.md", "log", "./report.log"},             {"/report.md", "log", "/report.log"},
        // On Linux a backslash is part of a name, so the sibling stays in the same folder.
        {"/data/a\\b/report.md", "log", "/data/a\\b/report.log"},
        {"/data/x\\report.md", "log", "/data/x\\report.log"},
    };
    // The false flag makes backslash an ordinary name character. Only the last suffix is swapped,
    // so archive.tar.gz keeps .tar. A name without a suffix gets one appended, a leading dot on
    // the new suffix is optional, and a bare name gains './'.
    for (const auto& c : cases) {
        EXPECT_EQ(FileExtension::changeExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.ext), false),
                  QString::fromUtf8(c.out))
            << c.path;
    }
}

TEST(FileExtension, BackslashSeparatesOnlyOnWindows) {
    const QString windowsPath = QStringLiteral("C:\\data\\a.pdf");
    EXPECT_EQ(FileExtension::getName(windowsPath, true), QStringLiteral("a.pdf"));
    EXPECT_EQ(FileExtension::getPathSeparator(windowsPath, true), QStringLiteral("\\"));
    // With the flag false, the whole Windows-style path is one name and the separator falls back
    // to '/'.
    EXPECT_EQ(FileExtension::getName(windowsPath, false), windowsPath);
    EXPECT_EQ(FileExtension::getPathSeparator(windowsPath, false), QStringLiteral("/"));
    EXPECT_EQ(FileExtension::getName(QStringLiteral("/data/a.pdf")), QStringLiteral("a.pdf"));
    // A trailing separator leaves an empty name, not the folder's name.
    EXPECT_EQ(FileExtension::getName(QStringLiteral("/data/")), QString());
    // On the platform under test, backslash does not separate folders.
    EXPECT_FALSE(FileExtension::backslashSeparatesFolders());
}

TEST(FileExtension, NamesParentsAndJoins) {
    EXPECT_EQ(DirectoryExtension::getName(QStringLiteral("/data/")), QString());
    EXPECT_EQ(DirectoryExtension::getName(QStringLiteral("/data/jobs")), QStringLiteral("jobs"));
    EXPECT_EQ(DirectoryExtension::getName(QStringLiteral("jobs")), QStringLiteral("jobs"));
    // Joining under the root gives a single slash, not '//'.
    EXPECT_EQ(FileExtension::withParent(QStringLiteral("x.txt"), QStringLiteral("/")), QStringLiteral("/x.txt"));
    // A name with no folder has '.' as its parent; a trailing slash is ignored, so '/a/b/' has the
    // parent '/a'.
    EXPECT_EQ(FileExtension::parentPath(QStringLiteral("x")), QStringLiteral("."));
    EXPECT_EQ(FileExtension::parentPath(QStringLiteral("/x")), QStringLiteral("/"));
    EXPECT_EQ(FileExtension::parentPath(QStringLiteral("/a/b/")), QStringLiteral("/a"));
}

TEST(FileExtension, DeleteSyncIfExists) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.log"));
    // The result tells whether a file was deleted, so a path that does not exist yet gives false.
    EXPECT_FALSE(FileExtension::deleteSyncIfExists(file));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExtension::deleteSyncIfExists(file));
    EXPECT_FALSE(QFile::exists(file));

    // A folder in the file's place is no file: nothing is deleted, nothing thrown.
    const QString folder = dir.filePath(QStringLiteral("report.log"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    EXPECT_FALSE(FileExtension::deleteSyncIfExists(folder));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/inner")));

    // A file that exists but cannot be deleted still reports it.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile inLocked(locked + QStringLiteral("/run.log"));
    ASSERT_TRUE(inLocked.open(QIODevice::WriteOnly));
    inLocked.close();
    // Without write permission on the folder, unlinking run.log fails while the file itself still
    // exists.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Root ignores permission bits and the deletion would succeed, so the throw is checked only
    // for other users.
    if (::geteuid() != 0) { EXPECT_THROW(FileExtension::deleteSyncIfExists(inLocked.fileName()), FileSystemException); }
    // Write permission is restored so QTemporaryDir can delete the tree when it goes out of scope.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(AtomicWrite, ReplacesWholeOrLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.md"));
    writeFileAtomically(path, "first version, longer\n");
    // The second text is shorter. Reading back exactly 'second' and its newline shows the file was
    // replaced, not overwritten in place with the tail of the first left behind.
    writeFileAtomically(path, "second\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("second\n"));
    // A missing parent folder is not created: the write throws instead.
    EXPECT_THROW(writeFileAtomically(dir.filePath(QStringLiteral("missing/report.md")), "x"), FileSystemException);
    // Only report.md remains, so neither the writes nor the failed one leave a temporary file in
    // the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.md")});
}

// The report, the log and the form-state file lie in a folder others write
// to: a link there must not redirect the write to a file of the user's.
TEST(AtomicWrite, NeverWritesThroughALink) {
    QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("mine.txt"));
    {
        QFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine\n");
    }
    // Two rounds: a link to an existing file of the user's, and a dangling link to a name that
    // does not exist.
    for (const QString& target : {mine, dir.filePath(QStringLiteral("nowhere"))}) {
        const QString link = dir.filePath(QStringLiteral("report.md"));
        // Removes the link left by the previous round so QFile::link can create it again.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
        try {
            writeFileAtomically(link, "report\n");
            ADD_FAILURE() << "written through a link to " << target.toStdString();
        } catch (const FileSystemException& e) {
            // One line naming the link and its target, without a stack to bury it.
            EXPECT_EQ(e.message(), QStringLiteral("FileSystemException: Not written: it is a link to '%1', path = '%2'")
                                       .arg(target, link));
            EXPECT_TRUE(e.stackTrace().isEmpty());
        }
        // After the refusal the name is still a link, neither replaced by a regular file nor
        // followed.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // The write must not create a dangling link's target either.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
    }
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mine\n"));
    // Nothing left behind but the two names.
    const auto all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System;
    // The two names are mine.txt and the report.md link. The filter includes hidden and system
    // entries, so a leftover temporary file would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(all).size(), 2);
}

TEST(AtomicWrite, AReplacedFileKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.md"));
    writeFileAtomically(path, "one\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    writeFileAtomically(path, "two\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // 0640 is owner read and write plus group read, as set above; the 0777 mask drops the
    // file-type bits of st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
