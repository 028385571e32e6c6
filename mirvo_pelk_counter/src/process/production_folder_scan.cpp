#include "mirvo_pelk_counter/src/process/production_folder_scan.h"

#include "mirvo_pelk_counter/src/process/filename_utils.h"
#include "mirvo_pelk_counter/src/process/pdf_counter.h"
#include "pkg_core/src/enums/media_sides.h"
#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/system_error.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <tuple>
#include <utility>

bool productionPathLess(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0) return folded < 0;
    return a < b;
}

QString escapedPath(const QByteArray& path) {
    QString out;
    out.reserve(path.size());
    const auto* s = reinterpret_cast<const unsigned char*>(path.constData());
    const qsizetype n = path.size();
    qsizetype valid = 0; // start of the valid run not yet taken
    auto takeValid = [&](qsizetype end) {
        const QString text = QString::fromUtf8(path.constData() + valid, end - valid);
        out += StringExtension::escapeControlCharacters(text);
    };
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        const int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length > 0 && i + length <= n && QByteArrayView(s + i, length).isValidUtf8()) {
            i += length;
            continue;
        }
        takeValid(i);
        out += QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        valid = ++i;
    }
    takeValid(n);
    return out;
}

namespace {

enum class Kind { none, tsv, impo, offset };

Kind kindOf(const QString& relative) {
    if (relative.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive)) return Kind::tsv;
    if (!relative.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return Kind::none;
    if (relative.contains(QLatin1String("offset"), Qt::CaseInsensitive)) return Kind::offset;
    if (relative.contains(QLatin1String("impo"), Qt::CaseInsensitive)) return Kind::impo;
    return Kind::none;
}

// What a PDF's name says about its print order: kind, format, copies and
// sides. Names that say different things of one file are different orders.
QString printOrderOf(Kind kind, const QString& relative) {
    if (kind == Kind::tsv) return {};
    const QString name = FileExtension::getName(relative);
    return QStringLiteral("%1 %2 %3 %4")
        .arg(int(kind))
        .arg(printFormatOf(name))
        .arg(qint64(copyCountOf(name)))
        .arg(MediaSidesInfo::fromString(name) == MediaSides::ez);
}

struct Found {
    // The shown text of the path inside the folder, and its bytes.
    QString relative;
    QByteArray bytes;
    Kind kind;
    bool link;
    dev_t device;
    ino_t inode;
    QString order;

    // One count for each file and print order.
    std::tuple<dev_t, ino_t, QString> key() const { return {device, inode, order}; }
};

struct PendingNote {
    QString sortKey;
    ScanNote note;
};

class Scan {
public:
    Scan(const QString& folder, std::function<bool()> keepGoing)
        : m_root(QDir::cleanPath(QFileInfo(folder).absoluteFilePath())), m_rootBytes(QFile::encodeName(m_root)),
          m_keepGoing(std::move(keepGoing)) {}

    ProductionFolderInputs run() {
        // The folder picked is followed when it is a link; links inside it are not.
        m_rootFd = FileDescriptor::Descriptor(::open(m_rootBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (m_rootFd.get() < 0) {
            throw FileSystemException(QStringLiteral("Cannot read the production folder: ") + systemErrorText(errno), m_root);
        }
        std::vector<QByteArray> folders{QByteArray()};
        while (!folders.empty()) {
            if (!keepGoing()) return {};
            const QByteArray relative = std::move(folders.back());
            folders.pop_back();
            if (!readFolder(relative, folders)) return {};
        }
        return collect();
    }

private:
    QByteArray absolute(const QByteArray& relative) const {
        return relative.isEmpty() ? m_rootBytes : m_rootBytes + '/' + relative;
    }

    void warn(const QByteArray& relative, const QString& reason) {
        m_notes.push_back({escapedPath(relative), {notCountedNote(reason, escapedPath(absolute(relative)))}});
    }

    // Asked every so many entries: an abort stops a large scan soon.
    bool keepGoing() { return !m_keepGoing || m_keepGoing(); }

    // False when keepGoing said to stop.
    bool readFolder(const QByteArray& relative, std::vector<QByteArray>& folders) {
        // Opened folder by folder without following a link: a folder swapped
        // for a link is not entered, and depth is no limit.
        FileDescriptor::Descriptor fd =
            relative.isEmpty() ? FileDescriptor::Descriptor(::fcntl(m_rootFd.get(), F_DUPFD_CLOEXEC, 0))
                               : FileDescriptor::openBelow(m_rootFd.get(), relative,
                                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR* dir = fd.get() >= 0 ? ::fdopendir(fd.get()) : nullptr;
        if (!dir) {
            const int error = errno;
            if (relative.isEmpty()) {
                throw FileSystemException(QStringLiteral("Cannot read the production folder: ") + systemErrorText(error),
                                          m_root);
            }
            warn(relative, QStringLiteral("folder not readable (%1)").arg(systemErrorText(error)));
            return true;
        }
        fd.release(); // closed with the folder's stream from here
        const int dirFd = ::dirfd(dir);
        for (unsigned entries = 1;; ++entries) {
            if (entries % 256 == 0 && !keepGoing()) {
                ::closedir(dir);
                return false;
            }
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) warn(relative, QStringLiteral("folder not read to the end (%1)").arg(systemErrorText(errno)));
                break;
            }
            const char* name = entry->d_name;
            // Hidden entries, "." and ".." among them, are not looked at.
            if (name[0] == '.') continue;
            const QByteArray path = relative.isEmpty() ? QByteArray(name) : relative + '/' + name;
            takeEntry(dirFd, name, entry->d_type, path, folders);
        }
        ::closedir(dir);
        return true;
    }

    void takeEntry(int dirFd, const char* name, unsigned char type, const QByteArray& path,
                   std::vector<QByteArray>& folders) {
        const bool utf8 = QByteArrayView(path).isValidUtf8();
        struct stat own {};
        if (type == DT_UNKNOWN) {
            if (::fstatat(dirFd, name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
                warn(path, QStringLiteral("not readable (%1)").arg(systemErrorText(errno)));
                return;
            }
            type = S_ISDIR(own.st_mode)   ? DT_DIR
                   : S_ISLNK(own.st_mode) ? DT_LNK
                   : S_ISREG(own.st_mode) ? DT_REG
                                          : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            folders.push_back(path);
            return;
        }
        // Its ASCII letters stand as they are in the shown text of a name that is not UTF-8.
        const QString relative = utf8 ? QString::fromUtf8(path) : escapedPath(path);
        const Kind kind = kindOf(relative);
        const bool link = type == DT_LNK;
        if (!link && kind == Kind::none) return;

        struct stat target {};
        if (::fstatat(dirFd, name, &target, 0) != 0) {
            if (kind != Kind::none) {
                warn(path, link ? QStringLiteral("broken link (%1)").arg(systemErrorText(errno))
                                : QStringLiteral("not readable (%1)").arg(systemErrorText(errno)));
            }
            return;
        }
        // Files behind a link to a folder are not counted: say so, whatever its name.
        if (link && S_ISDIR(target.st_mode)) {
            warn(path, QStringLiteral("link to a folder, its files are not counted"));
            return;
        }
        if (kind == Kind::none) return;
        if (!S_ISREG(target.st_mode)) {
            warn(path, FileDescriptor::notARegularFile(target.st_mode, link));
            return;
        }
        m_found.push_back({relative, path, kind, link, target.st_dev, target.st_ino, printOrderOf(kind, relative)});
    }

    ProductionFolderInputs collect() {
        std::stable_sort(m_found.begin(), m_found.end(),
                         [](const Found& a, const Found& b) { return productionPathLess(a.relative, b.relative); });
        // One name per file and print order: the one that is not a link, else the first in order.
        std::vector<const Found*> kept;
        std::vector<const Found*> again;
        std::map<std::tuple<dev_t, ino_t, QString>, size_t> byFile;
        for (const Found& f : m_found) {
            const auto [at, isNew] = byFile.try_emplace(f.key(), kept.size());
            if (isNew) {
                kept.push_back(&f);
                continue;
            }
            const Found*& same = kept[at->second];
            if (same->link && !f.link) {
                again.push_back(same);
                same = &f;
            } else {
                again.push_back(&f);
            }
        }
        const QDir root(m_root);
        for (const Found* dropped : again) {
            const Found* keeper = kept[byFile.at(dropped->key())];
            // A record is one line of the log file: a name must not add a line break.
            const QString text = QStringLiteral("  Counted once, same file as %1: %2")
                                     .arg(StringExtension::escapeControlCharacters(root.filePath(keeper->relative)),
                                          StringExtension::escapeControlCharacters(root.filePath(dropped->relative)));
            // A name that says the same again may be a mistake: the run says so.
            m_notes.push_back({dropped->relative, {text}});
        }
        // A name that replaced a link stands where it sorts.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Found* a, const Found* b) { return productionPathLess(a->relative, b->relative); });

        ProductionFolderInputs inputs;
        inputs.file = productionReportFile(m_root);
        for (const Found* f : kept) {
            InputFile file{root.filePath(f->relative), absolute(f->bytes), m_rootBytes.size()};
            switch (f->kind) {
            case Kind::tsv: inputs.tsvFiles << std::move(file); break;
            case Kind::impo: inputs.impoFiles << std::move(file); break;
            case Kind::offset: inputs.offsetFiles << std::move(file); break;
            case Kind::none: break;
            }
        }
        std::stable_sort(m_notes.begin(), m_notes.end(), [](const PendingNote& a, const PendingNote& b) {
            return productionPathLess(a.sortKey, b.sortKey);
        });
        for (PendingNote& n : m_notes) inputs.notes.push_back(std::move(n.note));
        return inputs;
    }

    QString m_root;
    QByteArray m_rootBytes;
    std::function<bool()> m_keepGoing;
    FileDescriptor::Descriptor m_rootFd;
    std::vector<Found> m_found;
    std::vector<PendingNote> m_notes;
};

} // namespace

QString productionReportFile(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir()) return {};
    const QDir root(info.absoluteFilePath());
    const QString name = QFileInfo(root.absolutePath()).fileName();
    // The file-system root has no name to give the report.
    if (name.isEmpty()) return {};
    return root.filePath(name + QStringLiteral(".md"));
}

ProductionFolderInputs scanProductionFolder(const QString& folder, const std::function<bool()>& keepGoing) {
    return Scan(folder, keepGoing).run();
}
