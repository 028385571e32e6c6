#include "mirvo_pelk_counter/src/process/tsv_parser.h"

#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/exceptions/qv_exception.h"

#include <QFile>

#include <algorithm>
#include <cstring>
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

// First tab or line break at or after p, else end.
inline const char* nextTabOrBreak(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
        if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && !isTabOrBreak(*p)) ++p;
    return p;
}

// First line break at or after p, else end.
inline const char* nextBreak(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr));
        if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && !isBreak(*p)) ++p;
    return p;
}

// Start of the next line, given the end of this one (LF, CR LF or CR).
inline const char* afterBreak(const char* q, const char* end) {
    if (q == end) return end;
    if (*q == '\r' && q + 1 < end && q[1] == '\n') return q + 2;
    return q + 1;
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

struct Cell {
    const char* begin;
    const char* end;

    bool isEmpty() const { return begin == end; }
    bool operator==(std::string_view text) const {
        return std::string_view(begin, size_t(end - begin)) == text;
    }
};

// Valid UTF-8 only: a lead byte matched at either end is a whole code point.
Cell trimmed(const char* b, const char* e) {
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
    return {reinterpret_cast<const char*>(s), reinterpret_cast<const char*>(t)};
}

inline int hexDigit(Byte c) {
    if (c >= '0' && c <= '9') return c - '0';
    c |= 0x20;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An optional sign, then decimal digits or "0x" and hexadecimal digits. Any
// other text, and a value outside 64 signed bits, reads as 0.
std::int64_t readWholeNumber(Cell cell) {
    const char* p = cell.begin;
    const char* e = cell.end;
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == e) return 0;
    std::uint64_t v = 0;
    const unsigned base = (e - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x') ? 16 : 10;
    if (base == 16) p += 2;
    for (; p < e; ++p) {
        const int d = base == 16 ? hexDigit(Byte(*p)) : (unsigned(Byte(*p) - '0') <= 9 ? *p - '0' : -1);
        if (d < 0) return 0;
        if (__builtin_mul_overflow(v, base, &v) || __builtin_add_overflow(v, unsigned(d), &v)) return 0;
    }
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (v > limit) return 0;
    return negative ? std::int64_t(0 - v) : std::int64_t(v);
}

enum class Role : unsigned char { none, campagne, folder };

[[noreturn]] void throwOutOfRange(const QString& file, Role role, qint64 line) {
    const char* column = role == Role::campagne ? "Campagne" : "Folder";
    throw std::overflow_error("TSV file '" + file.toStdString() + "': the \"" + column +
                              "\" total is out of range at line " + std::to_string(line));
}

} // namespace

TsvTotals parseTsvBytes(QByteArrayView data, const QString& file) {
    const char* p = data.data();
    const char* const end = p + data.size();
    if (const qsizetype bad = firstInvalidUtf8(reinterpret_cast<const Byte*>(p), data.size()); bad >= 0) {
        throw QVException(QStringLiteral("TSV file '%1' is not valid UTF-8 (byte %2)").arg(file).arg(bad));
    }
    TsvTotals totals;
    if (p == end) return totals;

    std::vector<Role> roles;
    qsizetype lastColumn = -1;
    for (;;) {
        const char* q = nextTabOrBreak(p, end);
        const Cell cell = trimmed(p, q);
        const Role role = cell == "Campagne" ? Role::campagne : cell == "Folder" ? Role::folder : Role::none;
        if (role != Role::none) lastColumn = qsizetype(roles.size());
        roles.push_back(role);
        if (q == end || *q != '\t') {
            p = afterBreak(q, end);
            break;
        }
        p = q + 1;
    }
    if (lastColumn < 0) return totals;

    qint64 line = 1;
    while (p < end) {
        ++line;
        const char* q = nextTabOrBreak(p, end);
        Cell cell = trimmed(p, q);
        if (!cell.isEmpty() && *cell.begin != '@') {
            // Cells past the last summed column are never looked at.
            for (qsizetype column = 0;; ++column) {
                if (const Role role = roles[size_t(column)]; role != Role::none) {
                    std::int64_t& sum = role == Role::campagne ? totals.campagne : totals.folder;
                    if (__builtin_add_overflow(sum, readWholeNumber(cell), &sum)) throwOutOfRange(file, role, line);
                }
                if (column == lastColumn || q == end || *q != '\t') break;
                const char* next = q + 1;
                q = nextTabOrBreak(next, end);
                cell = trimmed(next, q);
            }
        }
        p = afterBreak(nextBreak(q, end), end);
    }
    return totals;
}

TsvTotals parseTsv(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw FileSystemException(f.errorString(), file);
    // One buffer of the file's size, filled by one read where the system allows.
    const qint64 size = f.size();
    QByteArray data(size > 0 ? size : 0, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = f.read(data.data() + got, size - got);
        if (n < 0) throw FileSystemException(f.errorString(), file);
        if (n == 0) break;
        got += n;
    }
    data.truncate(got);
    // Files without a size (pipes, /proc) or that grew meanwhile.
    const QByteArray rest = f.readAll();
    if (f.error() != QFileDevice::NoError) throw FileSystemException(f.errorString(), file);
    if (!rest.isEmpty()) data.append(rest);
    return parseTsvBytes(data, file);
}
