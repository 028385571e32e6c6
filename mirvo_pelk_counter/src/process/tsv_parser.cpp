#include "mirvo_pelk_counter/src/process/tsv_parser.h"

#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/exceptions/overflow_exception.h"
#include "pkg_core/src/exceptions/qv_exception.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Lists run to hundreds of megabytes, so the bytes are parsed as they are:
// no UTF-16 copy of the text, no line or cell strings.

namespace {

using Byte = unsigned char;

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included), or -1 when the whole text is valid.
qsizetype firstInvalidUtf8(const Byte* s, qsizetype n) {
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    qsizetype i = 0;
    while (i < n) {
        while (i + 32 <= n) {
            std::uint64_t w[4];
            std::memcpy(w, s + i, 32);
            if ((w[0] | w[1] | w[2] | w[3]) & highBits) break;
            i += 32;
        }
        const qsizetype stop = std::min(n, i + 32);
        for (; i < stop; ++i) {
            const Byte c = s[i];
            if (c < 0x80) continue;
            int length;
            Byte low = 0x80, high = 0xBF; // allowed range of the second byte
            if (c >= 0xC2 && c <= 0xDF) {
                length = 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                length = 3;
                if (c == 0xE0) low = 0xA0;
                if (c == 0xED) high = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                length = 4;
                if (c == 0xF0) low = 0x90;
                if (c == 0xF4) high = 0x8F;
            } else {
                return i;
            }
            if (n - i < length) return i;
            if (s[i + 1] < low || s[i + 1] > high) return i;
            for (int k = 2; k < length; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) return i;
            }
            i += length - 1;
        }
    }
    return -1;
}

inline bool isTabOrBreak(char c) { return c == '\t' || c == '\n' || c == '\r'; }
inline bool isBreak(char c) { return c == '\n' || c == '\r'; }

// Bit i set when p[i] is a TAB, LF or CR, for the 64 bytes at p.
inline std::uint64_t separatorMask(const char* p) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
        mask |= std::uint64_t(unsigned(_mm_movemask_epi8(hit))) << (16 * i);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= std::uint64_t(isTabOrBreak(p[i])) << i;
    return mask;
#endif
}

inline bool isAsciiSpace(Byte c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The other Unicode white space and the byte-order mark, as UTF-8: U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF.
inline bool isWideSpace(Byte a, Byte b) { return a == 0xC2 && (b == 0x85 || b == 0xA0); }
inline bool isWideSpace(Byte a, Byte b, Byte c) {
    switch (a) {
    case 0xE1: return b == 0x9A && c == 0x80;
    case 0xE2: return (b == 0x80 && (c <= 0x8A || c == 0xA8 || c == 0xA9 || c == 0xAF)) || (b == 0x81 && c == 0x9F);
    case 0xE3: return b == 0x80 && c == 0x80;
    case 0xEF: return b == 0xBB && c == 0xBF;
    default: return false;
    }
}

// Removes white space at both ends of [b, e). Valid UTF-8 only: a lead byte
// matched at either end is a whole code point.
void trimSlow(const char*& b, const char*& e) {
    const auto* s = reinterpret_cast<const Byte*>(b);
    const auto* t = reinterpret_cast<const Byte*>(e);
    for (;;) {
        if (s < t && isAsciiSpace(*s)) {
            ++s;
        } else if (t - s >= 2 && isWideSpace(s[0], s[1])) {
            s += 2;
        } else if (t - s >= 3 && isWideSpace(s[0], s[1], s[2])) {
            s += 3;
        } else {
            break;
        }
    }
    for (;;) {
        if (s < t && isAsciiSpace(t[-1])) {
            --t;
        } else if (t - s >= 2 && isWideSpace(t[-2], t[-1])) {
            t -= 2;
        } else if (t - s >= 3 && isWideSpace(t[-3], t[-2], t[-1])) {
            t -= 3;
        } else {
            break;
        }
    }
    b = reinterpret_cast<const char*>(s);
    e = reinterpret_cast<const char*>(t);
}

// Most cells have nothing to trim: a printable ASCII byte at both ends.
inline bool mayBeSpace(char c) { return Byte(c) <= 0x20 || Byte(c) >= 0x80; }
inline void trim(const char*& b, const char*& e) {
    if (b < e && !mayBeSpace(*b) && !mayBeSpace(e[-1])) return;
    trimSlow(b, e);
}

inline int hexDigit(Byte c) {
    if (c >= '0' && c <= '9') return c - '0';
    c |= 0x20;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An optional sign, then decimal digits or "0x" and hexadecimal digits. Any
// other text, and a value outside 64 signed bits, does not read (counts 0).
[[gnu::noinline]] bool readWholeNumberInFull(const char* p, const char* e, std::int64_t& out) {
    out = 0;
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == e) return false;
    std::uint64_t v = 0;
    const unsigned base = (e - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x') ? 16 : 10;
    if (base == 16) p += 2;
    for (; p < e; ++p) {
        const int d = base == 16 ? hexDigit(Byte(*p)) : (unsigned(Byte(*p) - '0') <= 9 ? *p - '0' : -1);
        if (d < 0) return false;
        if (__builtin_mul_overflow(v, base, &v) || __builtin_add_overflow(v, unsigned(d), &v)) return false;
    }
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (v > limit) return false;
    out = negative ? std::int64_t(0 - v) : std::int64_t(v);
    return true;
}

inline bool readWholeNumber(const char* b, const char* e, std::int64_t& out) {
    // The usual cell: up to 18 plain digits, which cannot overflow.
    if (e - b <= 18) {
        std::int64_t v = 0;
        const char* p = b;
        for (; p < e; ++p) {
            const unsigned d = unsigned(Byte(*p)) - '0';
            if (d > 9) break;
            v = v * 10 + d;
        }
        if (p == e && p != b) {
            out = v;
            return true;
        }
    }
    return readWholeNumberInFull(b, e, out);
}

// A cell a person would read as a quantity: it holds a digit (of any script).
bool holdsDigit(const char* b, const char* e) {
    bool wide = false;
    for (const char* p = b; p < e; ++p) {
        if (unsigned(Byte(*p)) - '0' <= 9) return true;
        wide |= Byte(*p) >= 0x80;
    }
    if (!wide) return false;
    const QString text = QString::fromUtf8(b, e - b);
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The cell as a warning shows it: at most 40 characters.
QString shownCell(const char* b, const char* e) {
    constexpr qsizetype shown = 40;
    const QString text = QString::fromUtf8(b, std::min<qsizetype>(e - b, 4 * shown));
    if (text.size() <= shown && e - b <= 4 * shown) return text;
    return text.left(shown) + QChar(0x2026);
}

enum class Role : unsigned char { none, campagne, folder };

// Sums a list handed in as pieces of whole lines (the last piece may end
// without a line break). UTF-8 is checked on every piece; a sum that leaves the
// 64-bit range is reported only once the whole file proved to be UTF-8, as a
// decoding error comes before any number is read.
class TsvSummer {
public:
    TsvSummer(const QString& file, QStringList* warnings) : m_file(file), m_warnings(warnings) {}

    void feed(const char* p, const char* end) {
        const qsizetype n = end - p;
        if (const qsizetype bad = firstInvalidUtf8(reinterpret_cast<const Byte*>(p), n); bad >= 0) {
            throw QVException(
                QStringLiteral("TSV file '%1' is not valid UTF-8 (byte %2)").arg(m_file, QString::number(m_offset + bad)));
        }
        m_offset += n;
        if (!m_haveHeader) {
            if (p == end) return;
            p = readHeader(p, end);
            m_haveHeader = true;
        }
        if (m_lastColumn >= 0 && !m_overflow) sumRows(p, end);
    }

    TsvTotals finish() const {
        if (m_overflow) throw OverflowException(QString::fromStdString(*m_overflow));
        if (m_warnings) {
            // Lower-case names, a title row above the header, UTF-16: all of it counts 0.
            if (m_lastColumn < 0) {
                m_warnings->append(
                    QStringLiteral("TSV file '%1' has no \"Campagne\" or \"Folder\" column, counted as 0").arg(m_file));
            }
            if (m_notWholeNumbers > kShownNotWholeNumbers) {
                m_warnings->append(QStringLiteral("TSV file '%1': %2 more cells are not whole numbers, counted as 0")
                                       .arg(m_file, QString::number(m_notWholeNumbers - kShownNotWholeNumbers)));
            }
        }
        return m_totals;
    }

private:
    // The column roles; returns the start of the second line.
    const char* readHeader(const char* p, const char* end) {
        for (;;) {
            const char* q = p;
            while (q < end && !isTabOrBreak(*q)) ++q;
            const char* b = p;
            const char* e = q;
            trim(b, e);
            const std::string_view name(b, size_t(e - b));
            const Role role = name == "Campagne" ? Role::campagne : name == "Folder" ? Role::folder : Role::none;
            if (role != Role::none) m_lastColumn = qsizetype(m_roles.size());
            m_roles.push_back(role);
            if (q == end) return end;
            if (*q == '\r' && q + 1 < end && q[1] == '\n') return q + 2;
            if (*q != '\t') return q + 1;
            p = q + 1;
        }
    }

    // One pass over the separators (TAB, LF, CR) of whole lines, 64 bytes at a
    // time; cells are only looked at up to the last summed column.
    void sumRows(const char* p, const char* end) {
        const char* cellStart = p;
        const char* crEnd = nullptr; // just past a CR that ended a line
        qsizetype column = 0;
        bool skipping = false;
        // False once a sum left the range.
        const auto separator = [&](const char* s) {
            const char c = *s;
            if (c == '\n' && s == crEnd) { // the LF of a CR LF
                cellStart = s + 1;
                return true;
            }
            if (!skipping && !sumCell(cellStart, s, column, skipping)) return false;
            if (c == '\t') {
                ++column;
            } else {
                ++m_line;
                column = 0;
                skipping = false;
                if (c == '\r') crEnd = s + 1;
            }
            cellStart = s + 1;
            return true;
        };
        const char* block = p;
        for (; end - block >= 64; block += 64) {
            for (std::uint64_t mask = separatorMask(block); mask; mask &= mask - 1) {
                if (!separator(block + __builtin_ctzll(mask))) return;
            }
        }
        for (; block < end; ++block) {
            if (isTabOrBreak(*block) && !separator(block)) return;
        }
        // The last line of the file may end without a line break.
        if (cellStart < end && !skipping) sumCell(cellStart, end, column, skipping);
    }

    bool sumCell(const char* b, const char* e, qsizetype column, bool& skipping) {
        if (column == 0) {
            trim(b, e);
            if (b == e || *b == '@') {
                skipping = true;
                return true;
            }
        }
        if (const Role role = m_roles[size_t(column)]; role != Role::none) {
            if (column != 0) trim(b, e);
            std::int64_t& sum = role == Role::campagne ? m_totals.campagne : m_totals.folder;
            std::int64_t value;
            if (!readWholeNumber(b, e, value) && m_warnings && holdsDigit(b, e)) notAWholeNumber(role, b, e);
            if (__builtin_add_overflow(sum, value, &sum)) {
                m_overflow = outOfRange(role);
                return false;
            }
        }
        if (column == m_lastColumn) skipping = true;
        return true;
    }

    // "1.250", "1 250", "1250.0", a number past 64 bits: a person reads a
    // quantity the sum counts as 0, so it is named.
    void notAWholeNumber(Role role, const char* b, const char* e) {
        if (++m_notWholeNumbers > kShownNotWholeNumbers) return;
        // One arg() call: a "%1" in the file name or the cell stays as it is.
        m_warnings->append(
            QStringLiteral("TSV file '%1', line %2, column \"%3\": \"%4\" is not a whole number, counted as 0")
                .arg(m_file, QString::number(m_line),
                     role == Role::campagne ? QStringLiteral("Campagne") : QStringLiteral("Folder"), shownCell(b, e)));
    }

    std::string outOfRange(Role role) const {
        const char* column = role == Role::campagne ? "Campagne" : "Folder";
        return "TSV file '" + m_file.toStdString() + "': the \"" + column + "\" total is out of range at line " +
               std::to_string(m_line);
    }

    static constexpr qint64 kShownNotWholeNumbers = 5;

    const QString& m_file;
    QStringList* m_warnings;
    qint64 m_notWholeNumbers = 0;
    qint64 m_offset = 0; // of the next piece in the file
    bool m_haveHeader = false;
    std::vector<Role> m_roles;
    qsizetype m_lastColumn = -1;
    qint64 m_line = 2; // of the row being read
    TsvTotals m_totals;
    std::optional<std::string> m_overflow;
};

// Length of the whole lines at the start of data. A CR at the very end stays
// back: the LF of its CR LF may still be unread.
qsizetype wholeLines(const char* data, qsizetype size) {
    qsizetype i = size - 1;
    if (i >= 0 && data[i] == '\r') --i;
    for (; i >= 0; --i) {
        if (isBreak(data[i])) return i + 1;
    }
    return 0;
}

// Where the first line of the whole lines in data that is longer than max
// starts, or -1.
qsizetype firstLineLongerThan(const char* data, qsizetype size, qsizetype max) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (!isBreak(data[i])) continue;
        if (i - start > max) return start;
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return -1;
}

QVException lineTooLong(const QString& file, qsizetype max, qint64 at) {
    const QString limit = max == kMaxTsvLine ? QStringLiteral("64 MiB") : QStringLiteral("%1 bytes").arg(max);
    return QVException(
        QStringLiteral("TSV file '%1' has a line longer than %2 (from byte %3)").arg(file, limit, QString::number(at)));
}

} // namespace

TsvTotals parseTsvBytes(QByteArrayView data, const QString& file, QStringList* warnings) {
    TsvSummer summer(file, warnings);
    summer.feed(data.data(), data.data() + data.size());
    return summer.finish();
}

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

TsvTotals sumFile(const InputFile& input, qsizetype pieceSize, QStringList* warnings, qsizetype maxLine,
                  const std::function<bool()>& keepGoing = {}) {
    const QString& file = input.shown;
    const Descriptor f(openInputFile(input));
    const auto read = [&](char* into, qsizetype size) {
        for (;;) {
            const ssize_t n = ::read(f.fd, into, size_t(size));
            if (n >= 0) return qsizetype(n);
            if (errno != EINTR) throw FileSystemException(errorText(errno), file);
        }
    };
    TsvSummer summer(file, warnings);
    // Room for the longest line allowed, its line break and one byte more.
    const qsizetype most = maxLine + 2;
    std::vector<char> buffer(size_t(std::clamp<qsizetype>(pieceSize, 1, most)));
    qsizetype have = 0;
    qint64 lineStart = 0; // offset in the file of the line at the buffer's start
    for (;;) {
        // A line longer than the buffer makes it grow, up to the limit.
        if (have == qsizetype(buffer.size())) buffer.resize(size_t(std::min(qsizetype(buffer.size()) * 2, most)));
        const qsizetype n = read(buffer.data() + have, qsizetype(buffer.size()) - have);
        if (n == 0) break;
        // Asked once a piece: a long list stops soon after an abort.
        if (keepGoing && !keepGoing()) return {};
        have += n;
        const qsizetype cut = wholeLines(buffer.data(), have);
        // Only a buffer grown past the limit can hold a whole line that is too long.
        if (qsizetype(buffer.size()) > maxLine) {
            if (const qsizetype at = firstLineLongerThan(buffer.data(), cut, maxLine); at >= 0) {
                throw lineTooLong(file, maxLine, lineStart + at);
            }
        }
        summer.feed(buffer.data(), buffer.data() + cut);
        std::memmove(buffer.data(), buffer.data() + cut, size_t(have - cut));
        have -= cut;
        lineStart += cut;
        // What is left is one unfinished line (and perhaps the CR that ends it).
        if (have - (have > 0 && buffer[size_t(have - 1)] == '\r') > maxLine) throw lineTooLong(file, maxLine, lineStart);
    }
    summer.feed(buffer.data(), buffer.data() + have);
    return summer.finish();
}

} // namespace

TsvTotals detail::parseTsvInPieces(const QString& file, qsizetype pieceSize, QStringList* warnings,
                                   qsizetype maxLine) {
    return sumFile(inputFiles({file}).constFirst(), pieceSize, warnings, maxLine);
}

TsvTotals parseTsvAt(const InputFile& file, QStringList* warnings, const std::function<bool()>& keepGoing) {
    // Small pieces stay in the processor's cache and keep memory flat however
    // large the list is; the file is still read once, front to back.
    return sumFile(file, qsizetype(1) << 20, warnings, kMaxTsvLine, keepGoing);
}

TsvTotals parseTsv(const QString& file, QStringList* warnings) {
    return parseTsvAt(inputFiles({file}).constFirst(), warnings);
}
