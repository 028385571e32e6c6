#include "pkg_core/src/utils/environment.h"

#include "pkg_core/src/constants/qv_regexes.h"
#include "pkg_core/src/exceptions/settings_file_exception.h"
#include "pkg_core/src/extensions/file_extension.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/bounded_json.h"
#include "pkg_core/src/utils/env_file.h"
#include "pkg_core/src/utils/file_descriptor.h"
#include "pkg_core/src/utils/system_error.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef MIRVO_PUBLISH_TO
#define MIRVO_PUBLISH_TO "https://kravix.torvak.example"
#endif

namespace {

const QString kKey = QStringLiteral("PUBLISH_TO");

// How the folders of a search are opened: O_PATH, so that a folder that may
// be searched but not listed is looked in all the same.
constexpr int kSearchFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// How messages name the folders of a search: by path from the working
// folder's, or, when the system can give it none (a folder removed, or one
// deeper than the path limit below a folder that may not be read), relative
// to the working folder. The working folder's path is asked for only when a
// message needs it.
class FolderName {
public:
    // Without a path: the folder the program runs in.
    explicit FolderName(std::optional<QString> path = std::nullopt) : m_path(std::move(path)) {}
    QString file(const QString& fileName) const {
        if (!m_path) m_path = workingFolderPath();
        if (!m_path->isEmpty()) {
            QString path = *m_path;
            for (int i = 0; i < m_ups; ++i) path = FileExtension::parentPath(path);
            return FileExtension::withParent(fileName, path);
        }
        QString relative = m_ups == 0 ? QStringLiteral("./") : QString();
        for (int i = 0; i < m_ups; ++i) relative += QStringLiteral("../");
        return relative + fileName;
    }
    void up() { ++m_ups; }

private:
    // Empty when the system knows none.
    static QString workingFolderPath() {
        QString path;
        // Unlike a buffer of the path limit's size, the system's own holds a path of any length.
        if (char* name = ::getcwd(nullptr, 0)) {
            if (name[0] == '/') path = QFile::decodeName(name);
            std::free(name);
        }
        return path;
    }

    mutable std::optional<QString> m_path;
    int m_ups = 0;
};

// The settings file found: the folder that holds it, open, its name there,
// what stands by that name (a link is not followed), and how messages name it.
struct Found {
    FileDescriptor::Descriptor folder;
    struct stat folderStatus {};
    QString fileName;
    struct stat entry {};
    FolderName shown;

    QByteArray name() const { return QFile::encodeName(fileName); }
    QString path() const { return shown.file(fileName); }
    // Which file this is, without asking for the path.
    QString key() const {
        return QStringLiteral("%1:%2/").arg(folderStatus.st_dev).arg(folderStatus.st_ino) + fileName;
    }
};

SettingsFileException cannotLookUp(const QString& path, int error) {
    return SettingsFileException(path, QStringLiteral("Cannot check existence of file: ") + systemErrorText(error));
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// From the folder `folder` upward, each parent reached through ".." of the
// one before, so that neither the length of the path nor a folder above that
// may not be searched hides a file below it. Whatever stands by the name
// counts, a link that leads nowhere too: it is refused when read, never
// passed over for a file further up; so is any look-up that fails for
// another reason than that nothing is there.
std::optional<Found> findUpward(const QString& fileName, FileDescriptor::Descriptor folder, FolderName shown) {
    const QByteArray name = QFile::encodeName(fileName);
    struct stat here {};
    const auto failed = [&] {
        const int error = errno;
        return cannotLookUp(shown.file(fileName), error);
    };
    if (folder.get() < 0 || ::fstat(folder.get(), &here) != 0) throw failed();
    for (;;) {
        struct stat entry {};
        if (::fstatat(folder.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
            return Found{std::move(folder), here, fileName, entry, std::move(shown)};
        if (errno != ENOENT) throw failed();
        shown.up();
        FileDescriptor::Descriptor parent(::openat(folder.get(), "..", kSearchFlags));
        // Gone on the way up (a share taken away): there is nothing above to search.
        if (parent.get() < 0 && errno == ENOENT) return std::nullopt;
        struct stat above {};
        if (parent.get() < 0 || ::fstat(parent.get(), &above) != 0) throw failed();
        // The root is its own parent.
        if (sameFile(above, here)) return std::nullopt;
        folder = std::move(parent);
        here = above;
    }
}

// From the folder the program runs in, as the system knows it.
std::optional<Found> findFromWorkingFolder(const QString& fileName) {
    return findUpward(fileName, FileDescriptor::Descriptor(::open(".", kSearchFlags)), FolderName());
}

std::optional<Found> findFrom(const QString& fileName, const QString& workingFolder) {
    const QString canonical = QFileInfo(workingFolder).canonicalFilePath();
    FolderName shown(canonical.isEmpty() ? QFileInfo(workingFolder).absoluteFilePath() : canonical);
    FileDescriptor::Descriptor folder(::open(QFile::encodeName(workingFolder).constData(), kSearchFlags));
    return findUpward(fileName, std::move(folder), std::move(shown));
}

// The address is sent requests and opened in the browser: only a real web address serves.
bool isUsableAddress(const QString& address) {
    const QUrl url(address);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// A deployment's settings file is a few hundred bytes; anything near this is no settings file.
constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

// One file's settings, in either form.
struct Values {
    std::optional<QHash<QString, QString>> json;
    EnvFile env;

    std::optional<QString> value(const QString& key) const {
        // JSON holds the text as it was written, empty too; "KEY=" says nothing.
        if (json) {
            const auto it = json->constFind(key);
            return it == json->cend() ? std::nullopt : std::optional(*it);
        }
        const QString value = env.value(key);
        return value.trimmed().isEmpty() ? std::nullopt : std::optional(value);
    }
};

// A place in the file: lines end as the key=value reader ends them (LF,
// CR LF or a lone CR); columns count characters.
class Position {
public:
    void pass(char32_t c) {
        const bool secondHalf = c == u'\n' && m_afterCr; // the LF of a CR LF
        m_afterCr = c == u'\r';
        if (secondHalf) return;
        if (c == u'\n' || c == u'\r') {
            ++m_line;
            m_column = 1;
        } else {
            ++m_column;
        }
    }
    QString text() const { return QStringLiteral("line %1, column %2").arg(m_line).arg(m_column); }

private:
    qsizetype m_line = 1;
    qsizetype m_column = 1;
    bool m_afterCr = false;
};

QString placed(const QString& kind, const Position& at) { return kind + QStringLiteral(" at ") + at.text(); }

bool isRefusedControl(char32_t c) {
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F);
}

QString controlKind(char32_t c) {
    return QStringLiteral("control character U+") + QString::number(uint(c), 16).rightJustified(4, u'0').toUpper();
}

// Where the bytes are no settings text: not UTF-8, or a control character
// other than tab and line ends (a NUL would cut a value short further on).
// Lines and columns count characters; a leading byte-order mark is no character.
std::optional<QString> textFault(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    Position at;
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < n) {
        const unsigned char lead = b[i];
        char32_t c = lead;
        qsizetype length = 1;
        if (lead >= 0x80) {
            // RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
            unsigned char low = 0x80, high = 0xBF;
            if (lead >= 0xC2 && lead <= 0xDF) {
                length = 2;
                c = lead & 0x1F;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3;
                c = lead & 0x0F;
                if (lead == 0xE0) low = 0xA0;
                if (lead == 0xED) high = 0x9F;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4;
                c = lead & 0x07;
                if (lead == 0xF0) low = 0x90;
                if (lead == 0xF4) high = 0x8F;
            } else {
                length = 0;
            }
            for (qsizetype k = 1; length > 0 && k < length; ++k) {
                const unsigned char next = i + k < n ? b[i + k] : 0;
                if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) length = 0;
                c = (c << 6) | (next & 0x3F);
            }
            if (length == 0) return placed(QStringLiteral("not UTF-8 text"), at);
        }
        if (isRefusedControl(c)) return placed(controlKind(c), at);
        i += length;
        at.pass(c);
    }
    return std::nullopt;
}

// The place of text[index] in the file: a low surrogate is one character
// with the high surrogate before it. The text has no byte-order mark of the
// file's, which is no character.
Position positionOf(QStringView text, qsizetype index) {
    Position at;
    for (qsizetype i = 0; i < index && i < text.size(); ++i)
        if (!text[i].isLowSurrogate()) at.pass(text[i].unicode());
    return at;
}

// Where a text of decoded JSON holds a control character that the file
// wrote as an escape ("\u0000", "\b"). The text is known to decode.
std::optional<QString> escapedControlFault(QStringView text) {
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            inString = !inString;
        } else if (inString && c == u'\\' && i + 1 < text.size()) {
            const QChar kind = text[i + 1];
            std::optional<char32_t> decoded;
            if (kind == u'b') decoded = 0x08;
            else if (kind == u'f') decoded = 0x0C;
            else if (kind == u'u') decoded = text.mid(i + 2, 4).toUInt(nullptr, 16);
            if (decoded && isRefusedControl(*decoded))
                return placed(QStringLiteral("escaped ") + controlKind(*decoded), positionOf(text, i));
            ++i; // the escaped character is no quote
        }
    }
    return std::nullopt;
}

// The decoder's own message quotes the text around a fault ("last read: '...'"),
// which may hold a password; only its fixed wording is kept.
QString faultKind(const nlohmann::detail::exception& fault) {
    if (fault.id == 406) return QStringLiteral("number out of range");
    const std::string what = fault.what();
    const std::size_t colon = what.find(": ", what.find("] "));
    std::string kind = colon == std::string::npos ? std::string("syntax error") : what.substr(colon + 2);
    if (const std::size_t excerpt = kind.find("; last read: '"); excerpt != std::string::npos) {
        const std::string tail = kind.substr(excerpt);
        kind.resize(excerpt);
        static const char* const kTokens[] = {"true literal", "false literal", "null literal", "string literal",
                                              "number literal", "'['", "'{'", "']'", "'}'", "':'", "','",
                                              "end of input", "'[', '{', or a literal"};
        for (const char* token : kTokens)
            if (tail.ends_with(std::string("'; expected ") + token)) kind += std::string("; expected ") + token;
    }
    return QString::fromStdString(kind);
}

// Where in `text` the character at `index` of trimAll(text) stood: the
// decoder reads the text trimmed, each run of two or more white-space
// characters made one blank, while the place of a fault is the one in the
// file as written.
qsizetype indexBeforeCollapse(const QString& text, qsizetype index) {
    qsizetype lead = 0;
    while (lead < text.size() && text[lead].isSpace()) ++lead;
    qsizetype dropped = 0;
    for (auto runs = reMultipleSpaces().globalMatch(text.trimmed()); runs.hasNext();) {
        const QRegularExpressionMatch run = runs.next();
        const qsizetype blank = run.capturedStart() - dropped; // where the run's blank stands
        if (index < blank) break;
        if (index == blank) return lead + run.capturedStart();
        dropped += run.capturedLength() - 1;
    }
    return lead + index + dropped;
}

// Where the collapsed text fails to decode, found by a second pass that
// builds nothing, and placed in the text as written.
QString describeJsonFault(const QString& text, const std::string& collapsed) {
    struct Locator : nlohmann::json_sax<nlohmann::json> {
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
            at = position;
            kind = faultKind(e);
            return false;
        }
        std::size_t at = 0;
        QString kind;
    } locator;
    nlohmann::json::sax_parse(collapsed, &locator);
    if (locator.kind.isEmpty()) return QStringLiteral("parse error: the text is no JSON");
    // The decoder's position counts the byte it stopped on.
    const std::size_t fault = std::min(collapsed.size(), locator.at > 0 ? locator.at - 1 : 0);
    // UTF-16 units before it: one for each byte that starts a character, two for one of four bytes.
    qsizetype index = 0;
    for (std::size_t i = 0; i < fault; ++i) {
        const auto byte = static_cast<unsigned char>(collapsed[i]);
        if ((byte & 0xC0) != 0x80) index += byte >= 0xF0 ? 2 : 1;
    }
    // The end of the text decoded is the end of the file, past any white space trimmed.
    const qsizetype written = fault == collapsed.size() ? text.size() : indexBeforeCollapse(text, index);
    return placed(QStringLiteral("parse error"), positionOf(text, written)) +
           QStringLiteral(": ") + locator.kind;
}

Values jsonValues(const Found& found, const QString& text) {
    const std::string collapsed = StringExtension::trimAll(text).toStdString();
    nlohmann::json json;
    try {
        json = BoundedJson::parse(collapsed);
    } catch (const BoundedJson::DepthError& e) {
        throw SettingsFileException(found.path(), QString::fromUtf8(e.what()));
    } catch (const nlohmann::json::exception&) {
        throw SettingsFileException(found.path(), describeJsonFault(text, collapsed));
    }
    if (const auto fault = escapedControlFault(text)) throw SettingsFileException(found.path(), *fault);
    Values values{QHash<QString, QString>(), EnvFile()};
    if (!json.is_object()) return values;
    for (const auto& [key, value] : json.items())
        values.json->insert(QString::fromStdString(key),
                            QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump()));
    return values;
}

SettingsFileException cannotOpen(const QString& path, int error) {
    return SettingsFileException(path, QStringLiteral("Cannot open file: ") + systemErrorText(error));
}

// What stands by the name and is no regular file, or a link that leads nowhere.
SettingsFileException refused(const QString& path, const FileDescriptor::Refusal& refusal) {
    using Kind = FileDescriptor::Refusal::Kind;
    // "a named pipe", "link to a device", "broken link (...)"
    const QString what = refusal.link ? QStringLiteral("a ") + refusal.reason() : refusal.reason();
    if (refusal.kind == Kind::notRegular)
        return SettingsFileException(path, QStringLiteral("It is %1, not a regular file").arg(what));
    if (refusal.kind == Kind::gone && refusal.link) return SettingsFileException(path, QStringLiteral("It is ") + what);
    return cannotOpen(path, refusal.error);
}

// The user a uid names, as messages show it: "nobody (uid 65534)".
QString userName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QStringLiteral("%1 (uid %2)").arg(QString::fromLocal8Bit(found->pw_name)).arg(uid);
    return QStringLiteral("uid %1").arg(uid);
}

// The file sets where the usage record goes and which server carries mail:
// only one of the user's own or of root's counts, and only when not every
// user may write it (its group may), as a file that another user put in a
// shared folder above the working folder must not count.
bool ownedByUserOrRoot(const struct stat& status) { return status.st_uid == ::geteuid() || status.st_uid == 0; }

std::optional<QString> untrustedLink(const struct stat& link) {
    if (ownedByUserOrRoot(link)) return std::nullopt;
    return QStringLiteral("It is a link that belongs to %1, not to the user the program runs as or root: "
                          "copy the file it leads to into a file of your own")
        .arg(userName(link.st_uid));
}

std::optional<QString> untrustedFile(const struct stat& file) {
    if (!ownedByUserOrRoot(file))
        return QStringLiteral("It belongs to %1, not to the user the program runs as or root: "
                              "copy it into a file of your own")
            .arg(userName(file.st_uid));
    if (file.st_mode & S_IWOTH)
        return QStringLiteral("Every user may write it (it belongs to %1): take their write permission away "
                              "(chmod o-w) or copy it into a file of your own")
            .arg(userName(file.st_uid));
    return std::nullopt;
}

// A "{" as the first character past blanks and a byte-order mark makes the file JSON.
bool opensWithBrace(QStringView text) {
    for (const QChar c : text) {
        if (c == u'{') return true;
        if (!c.isSpace() && c != QChar(0xFEFF)) return false;
    }
    return false;
}

// What stood by the name when the search looked changed before it was
// opened (another file or a link put in its place, or removed): the search
// is made again, and nothing of what was opened is read.
struct ChangedWhileRead {};

// How often the search is made before a file that keeps changing is refused.
constexpr int kLookUps = 3;

thread_local std::function<void()> beforeOpen;
thread_local std::function<void()> beforeLook;
thread_local std::function<void(int)> beforeRead;

// Opens the file the search saw by the name, and no other: a name that stood
// for a file is opened without following a link and must give that file; a
// link is followed and must afterwards still be the same link, leading to the
// file opened. Owners and rights are checked on what the search saw, before
// opening (a file of another user's that may not be read is refused for its
// owner too), and again on what was opened. `judged` is the file a refusal or
// the read is about: the one looked at, then the one opened; none while
// nothing is known of it (a link refused for its owner, an opening that
// failed), nor when the wait for reads is refused, a failure of the moment.
FileDescriptor::Descriptor openSeen(const Found& found, const std::function<QString()>& path,
                                    std::optional<struct stat>& judged) {
    using FileDescriptor::Refusal;
    const QByteArray name = found.name();
    const int folder = found.folder.get();
    const bool link = S_ISLNK(found.entry.st_mode);
    // errno is read before the path is worked out, whose calls may change it.
    const auto failed = [&] {
        const int error = errno;
        return cannotOpen(path(), error);
    };
    struct stat seen = found.entry;
    if (link) {
        if (const auto fault = untrustedLink(found.entry)) throw SettingsFileException(path(), *fault);
        if (::fstatat(folder, name.constData(), &seen, 0) != 0) {
            const int error = errno;
            if (FileDescriptor::isGone(error)) throw refused(path(), Refusal{Refusal::Kind::gone, error, 0, true});
            throw cannotOpen(path(), error);
        }
    }
    judged = seen;
    // Looked at, not opened: opening a named pipe may wait for a writer, a device may act.
    if (!S_ISREG(seen.st_mode))
        throw refused(path(), Refusal{Refusal::Kind::notRegular, 0, unsigned(seen.st_mode), link});
    if (const auto fault = untrustedFile(seen)) throw SettingsFileException(path(), *fault);
    if (beforeOpen) beforeOpen();
    // What fails to open need not be what was looked at.
    judged.reset();
    // A pipe or device may have taken the file's place: the opening does not wait for it.
    const int flags = FileDescriptor::kOpenForReading | (link ? 0 : O_NOFOLLOW);
    FileDescriptor::Descriptor opened(::openat(folder, name.constData(), flags));
    if (opened.get() < 0) {
        const int error = errno;
        if (FileDescriptor::isGone(error) || error == ENXIO) throw ChangedWhileRead();
        throw cannotOpen(path(), error);
    }
    struct stat status {};
    if (::fstat(opened.get(), &status) != 0) throw failed();
    if (!sameFile(status, seen)) throw ChangedWhileRead();
    if (link) {
        struct stat entry {};
        struct stat reached {};
        if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(entry, found.entry) || entry.st_uid != found.entry.st_uid ||
            entry.st_ctim.tv_sec != found.entry.st_ctim.tv_sec ||
            entry.st_ctim.tv_nsec != found.entry.st_ctim.tv_nsec ||
            ::fstatat(folder, name.constData(), &reached, 0) != 0 || !sameFile(reached, status))
            throw ChangedWhileRead();
    }
    judged = status;
    // Its rights may have changed since it was looked at.
    if (const auto fault = untrustedFile(status)) throw SettingsFileException(path(), *fault);
    // Read as any file is, waiting for the disk or share.
    if (!FileDescriptor::readsWait(opened.get())) {
        // A failure of the system, not of the file: judged again next time.
        judged.reset();
        throw failed();
    }
    return opened;
}

// The file decoded, whole; throws SettingsFileException when it is no regular
// file or a link that leads nowhere, belongs to neither the user the program
// runs as nor root or may be written by every user (a link by its name must
// belong to one of them too), cannot be opened or read, is too large, or does
// not decode; ChangedWhileRead when it is no longer what the search saw.
// `judged`: the file the values or the refusal come from, as openSeen sets
// it; emptied when the read fails.
Values readSettings(const Found& found, std::optional<struct stat>& judged) {
    // Named only when refused: the working folder's path costs a walk up when deep.
    const auto path = [&] { return found.path(); };
    const FileDescriptor::Descriptor opened = openSeen(found, path, judged);
    if (beforeRead) beforeRead(opened.get());
    const auto tooLarge = [&] {
        return SettingsFileException(path(), QStringLiteral("The file is larger than the limit of 1 MiB (%1 bytes)")
                                               .arg(kMaxSettingsBytes));
    };
    if (judged->st_size > kMaxSettingsBytes) throw tooLarge();
    // Read to its end whatever size was reported (some file systems say 0),
    // by the system's read itself: QFile hands back what a read got before a
    // later call of it failed, and says nothing of the failure. A read that
    // fails at any point may fail for a moment only (a share that stalls):
    // nothing of it is used, and it is kept for no file, so the next look-up
    // reads again.
    QByteArray bytes(qsizetype(judged->st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    while (have <= kMaxSettingsBytes) {
        if (have == bytes.size()) bytes.resize(std::min(2 * bytes.size(), kMaxSettingsBytes + 1));
        const ssize_t got = ::read(opened.get(), bytes.data() + have, size_t(bytes.size() - have));
        if (got == 0) break;
        if (got < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            judged.reset();
            throw SettingsFileException(path(), QStringLiteral("Cannot read file: ") + systemErrorText(error));
        }
        have += got;
    }
    if (have > kMaxSettingsBytes) throw tooLarge();
    bytes.truncate(have);
    if (const auto fault = textFault(bytes)) throw SettingsFileException(path(), *fault);
    const QString text = QString::fromUtf8(bytes);
    if (opensWithBrace(text)) return jsonValues(found, text);
    return Values{std::nullopt, EnvFile::parse(text)};
}

// What identifies one version of a file without reading it.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // ns
    std::int64_t changed = 0;  // ns; also moves with the file's rights and owner
    ino_t entryInode = 0;
    std::int64_t entryChanged = 0; // ns
    bool operator==(const Stamp&) const = default;
};

std::int64_t nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The file `file` as reached by the search's name: the name's own inode and
// change time count too, as a link put in another's place is another file.
Stamp stampOf(const Found& found, const struct stat& file) {
    return Stamp{file.st_dev,
                 file.st_ino,
                 file.st_size,
                 nanoseconds(file.st_mtim),
                 nanoseconds(file.st_ctim),
                 found.entry.st_ino,
                 nanoseconds(found.entry.st_ctim)};
}

// What the name leads to now; none when it leads nowhere.
std::optional<Stamp> stampOf(const Found& found) {
    struct stat file {};
    if (::fstatat(found.folder.get(), found.name().constData(), &file, 0) != 0) return std::nullopt;
    return stampOf(found, file);
}

// Start-up, the registry and every mail ask for settings; the file is read
// again only when it is another file or has changed.
std::shared_ptr<const Values> settingsOf(const Found& found) {
    struct Read {
        Stamp stamp;
        // A file changed within the file system's clock step of its read may
        // change again with the same stamp: only an older one is kept.
        bool settled = false;
        std::shared_ptr<const Values> values;
        std::optional<QString> error;
    };
    constexpr std::int64_t kClockStep = 2'000'000'000; // ns; coarser than any local file system's
    static std::mutex mutex;
    static QHash<QString, Read> cache;
    const std::lock_guard lock(mutex);
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::optional<Stamp> stamp = stampOf(found);
    const QString key = found.key();
    auto it = cache.find(key);
    if (!stamp || it == cache.end() || !it->settled || it->stamp != *stamp) {
        if (beforeLook) beforeLook();
        Read read;
        // The name may lead elsewhere by the time the file is looked at and
        // opened: what is read is kept under the stamp of what was read.
        std::optional<struct stat> judged;
        try {
            read.values = std::make_shared<const Values>(readSettings(found, judged));
        } catch (const SettingsFileException& e) {
            read.error = e.error();
        }
        if (!judged) {
            if (read.error) throw SettingsFileException(found.path(), *read.error);
            return read.values;
        }
        read.stamp = stampOf(found, *judged);
        // A write sets the modification time from the clock, so one well
        // ahead of it (a file dated in the future) cannot recur after a write.
        const std::int64_t at = nanoseconds(now);
        read.settled = read.stamp.modified - at > kClockStep ||
                       at - std::max(read.stamp.modified, read.stamp.changed) > kClockStep;
        it = cache.insert(key, std::move(read));
    }
    // Named as this search reaches it: the same file may be reached from another folder.
    if (it->error) throw SettingsFileException(found.path(), *it->error);
    return it->values;
}

// The search is made again when the file changed while it was read.
std::optional<QString> readValue(const std::function<std::optional<Found>()>& search, const QString& key) {
    for (int lookUp = 1;; ++lookUp) {
        const std::optional<Found> found = search();
        if (!found) return std::nullopt;
        try {
            return settingsOf(*found)->value(key);
        } catch (const ChangedWhileRead&) {
            if (lookUp == kLookUps)
                throw SettingsFileException(found->path(),
                                            QStringLiteral("It changed while it was read, each of the %1 times it was "
                                                           "looked up (another file or a link was put by its name): "
                                                           "try again once it is left alone")
                                                .arg(kLookUps));
        }
    }
}

QString registryAddress(const std::optional<QString>& address) {
    if (!address) return defaultRegistryAddress();
    // A given but unusable address means no registry at all, not the built-in one.
    return isUsableAddress(*address) ? *address : QString();
}

} // namespace

QString defaultRegistryAddress() { return QStringLiteral(MIRVO_PUBLISH_TO); }

QString stringFromEnvironment(const QString& fileName, const QString& workingFolder) {
    return registryAddress(valueFromEnvironment(fileName, kKey, workingFolder));
}

QString stringFromEnvironment(const QString& fileName) {
    return registryAddress(readValue([&] { return findFromWorkingFolder(fileName); }, kKey));
}

const QString& kKravixHostedUrl() {
    // Not cached on failure: a later use tries again.
    thread_local std::optional<QString> value;
    if (!value) value = stringFromEnvironment(QStringLiteral("torvak_qv.env"));
    return *value;
}

std::optional<QString> valueFromEnvironment(const QString& fileName, const QString& key, const QString& workingFolder) {
    return readValue([&] { return findFrom(fileName, workingFolder); }, key);
}

std::optional<QString> deploymentSetting(const QString& key) {
    return readValue([] { return findFromWorkingFolder(QStringLiteral("torvak_qv.env")); }, key);
}

void detail::setBeforeSettingsFileOpens(std::function<void()> hook) { beforeOpen = std::move(hook); }
void detail::setBeforeSettingsFileLookedAt(std::function<void()> hook) { beforeLook = std::move(hook); }
void detail::setBeforeSettingsFileRead(std::function<void(int)> hook) { beforeRead = std::move(hook); }

void checkDeploymentSettings() { deploymentSetting(kKey); }
