#include "mirvo_pelk_counter/src/process/tsv_parser.h"

#include "mirvo_pelk_counter/src/process/tsv_warnings.h"

#include "pkg_core/src/exceptions/file_system_exception.h"
#include "pkg_core/src/exceptions/overflow_exception.h"
#include "pkg_core/src/exceptions/qv_exception.h"
#include "pkg_core/src/utils/system_error.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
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

// Past the white space at the start of [s, t), tabs and line breaks only
// with separators. Valid UTF-8 only, as for trimSlow.
const Byte* skipSpace(const Byte* s, const Byte* t, bool separators) {
    for (;;) {
        if (s < t && isAsciiSpace(*s) && (separators || !isTabOrBreak(char(*s)))) {
            ++s;
        } else if (t - s >= 2 && isWideSpace(s[0], s[1])) {
            s += 2;
        } else if (t - s >= 3 && isWideSpace(s[0], s[1], s[2])) {
            s += 3;
        } else {
            return s;
        }
    }
}

// Removes white space at both ends of [b, e). Valid UTF-8 only: a lead byte
// matched at either end is a whole code point.
void trimSlow(const char*& b, const char*& e) {
    const auto* t = reinterpret_cast<const Byte*>(e);
    const Byte* s = skipSpace(reinterpret_cast<const Byte*>(b), t, true);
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

// Counts the line breaks in [b, e), a CR LF as one.
qint64 lineBreaks(const char* b, const char* e) {
    qint64 n = 0;
    for (const char* p = b; p < e; ++p) n += *p == '\r' || (*p == '\n' && (p == b || p[-1] != '\r'));
    return n;
}

// The text of the quoted cell from the quote at q to its closing quote. The
// cell ends at its first undoubled quote, so every run of quotes inside is
// doubled quotes, each pair standing for one.
void quotedText(const char* q, const char* close, std::string& text) {
    text.clear();
    for (const char* p = q + 1; p < close;) {
        const auto* c = static_cast<const char*>(std::memchr(p, '"', size_t(close - p)));
        if (!c) {
            text.append(p, size_t(close - p));
            break;
        }
        text.append(p, size_t(c - p));
        const char* r = c;
        while (r < close && *r == '"') ++r;
        text.append(size_t((r - c) / 2), '"');
        p = r;
    }
}

// A column's part in the sums.
enum class Role : unsigned char { campagne, folder, none };
static_assert(size_t(Role::campagne) == size_t(Quantity::campagne) && size_t(Role::folder) == size_t(Quantity::folder));

// Sums a list handed in as pieces of whole lines (the last piece may end
// without a line break). UTF-8 is checked on every piece; a sum that leaves the
// 64-bit range is reported only once the whole file proved to be UTF-8, as a
// decoding error comes before any number is read. What it meets that may
// count other than a person counts goes to TsvWarnings.
class TsvSummer {
public:
    TsvSummer(const QString& file, QStringList* warnings) : m_file(file), m_warnings(file, warnings) {}

    // Sums [p, end) and returns where the bytes it keeps back begin: a quoted
    // cell still open at end, to be handed in again with the bytes after it.
    // With last no bytes follow that could close it (the end of the file, or
    // the longest line reached): such a quote is named and read as plain text.
    const char* feed(const char* p, const char* end, bool last) {
        const qsizetype n = end - p;
        m_base = p;
        m_baseOffset = m_offset;
        // Bytes kept back and handed in again are not checked again.
        const char* check = pointerTo(std::clamp(m_checkedTo, m_offset, offsetOf(end)));
        if (const qsizetype bad = firstInvalidUtf8(reinterpret_cast<const Byte*>(check), end - check); bad >= 0) {
            throw QVException(QStringLiteral("TSV file '%1' is not valid UTF-8 (byte %2)")
                                  .arg(m_file, QString::number(offsetOf(check) + bad)));
        }
        m_checkedTo = std::max(m_checkedTo, offsetOf(end));
        const char* rest = end;
        if (!m_haveHeader) {
            if (p == end) return end;
            // A byte-order mark is no part of the first cell, quoted or not.
            const bool mark = end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0;
            const char* rows = readHeader(mark ? p + 3 : p, end, last);
            if (!rows) return p;
            plainQuotesUpTo(rows);
            p = rows;
            m_haveHeader = true;
            std::array<bool, 2> present{};
            for (const Role role : m_roles) {
                if (role != Role::none) present[size_t(role)] = true;
            }
            m_warnings.headerEnds(present);
            m_line += m_breaksInRow;
            m_breaksInRow = 0;
            m_quotedTabOrBreak = false;
            m_extraFrom = m_warnings.wanted() ? qsizetype(m_roles.size()) : kNever;
            m_row = Row{0, m_extraFrom};
        }
        if (m_lastColumn >= 0 && !m_overflow) {
            rest = sumRows(p, end, last);
            plainQuotesUpTo(rest);
        }
        m_offset += rest - (end - n);
        return rest;
    }

    TsvTotals finish() {
        if (m_overflow) throw OverflowException(QString::fromStdString(*m_overflow));
        // The last row, when no line break ends it.
        if (m_haveHeader && m_lastColumn >= 0) rowEnds(m_row);
        m_warnings.finish(m_lastColumn >= 0);
        return m_totals;
    }

private:
    static constexpr qsizetype kNever = std::numeric_limits<qsizetype>::max();

    // Where the reading of a row stands.
    struct Row {
        qsizetype column;
        // Cells from this column on are looked at one by one: past the
        // header, or the quantities of a row left out.
        qsizetype lookFrom;
        // No cell of the rest of the row is summed.
        bool skipping = false;
        // Nothing but blanks so far (a blank line).
        bool blank = true;
        // Left out by its first cell, a quoted one holding nothing but white space.
        bool leftOut = false;
    };

    // The column roles; returns the start of the second line, or nullptr
    // while a quoted cell is open at end.
    const char* readHeader(const char* p, const char* end, bool last) {
        m_roles.clear();
        m_lastColumn = -1;
        m_breaksInRow = 0;
        m_quotedTabOrBreak = false;
        m_quoteScanFrom = offsetOf(p);
        m_warnings.headerStarts();
        for (;;) {
            const char* b = p;
            const char* q = nullptr; // the separator after the cell
            if (p < end && *p == '"') {
                bool undecided = false;
                q = readQuotedCell(p, end, last, &m_cell, undecided);
                if (undecided) return nullptr;
                if (!q) m_warnings.strayQuote(1 + m_breaksInRow);
            }
            const char* e;
            if (q) {
                b = m_cell.data();
                e = b + m_cell.size();
            } else {
                q = p;
                while (q < end && !isTabOrBreak(*q)) ++q;
                e = q;
            }
            trim(b, e);
            const std::string_view name(b, size_t(e - b));
            Role role = Role::none;
            for (const QuantityColumn& column : kQuantityColumns) {
                if (name == column.name) role = Role(column.quantity);
            }
            if (role != Role::none) m_lastColumn = qsizetype(m_roles.size());
            if (role == Role::none) m_warnings.headerCell(b, e);
            m_roles.push_back(role);
            if (q == end) return end;
            if (*q == '\r' && q + 1 < end && q[1] == '\n') return q + 2;
            if (*q != '\t') return q + 1;
            p = q + 1;
        }
    }

    // One pass over the separators (TAB, LF, CR), 64 bytes at a time; cells
    // are only looked at up to the last summed column, and past the header.
    // A cell that begins with a quote is read on its own. Returns end, or
    // where a quoted cell kept back begins.
    const char* sumRows(const char* p, const char* end, bool last) {
        Row row = m_row;
        const char* cellStart = p;
        const char* crEnd = nullptr; // just past a CR that ended a line
        const char* kept = nullptr;
        // False once a sum left the range.
        const auto separator = [&](const char* s) {
            const char c = *s;
            if (c == '\n' && s == crEnd) { // the LF of a CR LF
                cellStart = s + 1;
                return true;
            }
            if (!endCell(row, cellStart, s)) return false;
            nextCell(row, c);
            if (c == '\r') crEnd = s + 1;
            cellStart = s + 1;
            return true;
        };
        // Reads the quoted cells from q on; where the scan goes on, or nullptr
        // to stop (a sum out of range, or a cell kept back).
        const auto quoted = [&](const char* q) -> const char* {
            // Through the member: the row's state stays in registers on the usual path.
            m_row = row;
            const Next next = quotedCells(q, end, last, crEnd);
            row = m_row;
            crEnd = next.crEnd;
            if (m_overflow) return nullptr;
            if (next.keep) {
                kept = next.at;
                return nullptr;
            }
            cellStart = next.at;
            return next.at;
        };
        const auto stop = [&] {
            m_row = row;
            return kept && !m_overflow ? kept : end;
        };
        const char* block = p;
        if (p < end && *p == '"' && !(block = quoted(p))) return stop();
        while (end - block >= 64) {
            const char* next = block + 64;
            for (std::uint64_t mask = separatorMask(block); mask; mask &= mask - 1) {
                const char* s = block + __builtin_ctzll(mask);
                if (!separator(s)) return end;
                if (s + 1 == end || s[1] != '"') continue;
                const char* go = quoted(s + 1);
                if (!go) return stop();
                if (go != s + 1) {
                    next = go;
                    break;
                }
            }
            block = next;
        }
        for (const char* s = block; s < end; ++s) {
            if (!isTabOrBreak(*s)) continue;
            if (!separator(s)) return end;
            if (s + 1 == end || s[1] != '"') continue;
            const char* go = quoted(s + 1);
            if (!go) return stop();
            s = go - 1;
        }
        // The last line of the file may end without a line break.
        if (cellStart < end) endCell(row, cellStart, end);
        m_row = row;
        return end;
    }

    struct Next {
        const char* at;
        bool keep;
        const char* crEnd;
    };

    // The quoted cells that follow one another from q on, each with the
    // separator after it. Returns where the scan goes on: at a plain cell, or
    // at a quote read as plain text; or, with keep, a quoted cell still open
    // at end that is kept back.
    [[gnu::noinline]] Next quotedCells(const char* q, const char* end, bool last, const char* crEnd) {
        Row& row = m_row;
        for (;;) {
            const bool wanted = !row.skipping || row.column >= row.lookFrom;
            bool undecided = false;
            const char* s = readQuotedCell(q, end, last, wanted ? &m_cell : nullptr, undecided);
            if (undecided) return {q, true, crEnd};
            if (!s) {
                m_warnings.strayQuote(m_line + m_breaksInRow);
                return {q, false, crEnd};
            }
            if (wanted && !endCell(row, m_cell.data(), m_cell.data() + m_cell.size())) return {end, false, crEnd};
            // A first cell of quotes and white space alone leaves the row
            // out; a ditto mark typed as two quotes reads so, so the row is
            // named when it holds a quantity.
            if (row.column == 0 && row.blank && m_lastColumn > 0 && m_warnings.wanted()) {
                row.leftOut = true;
                row.lookFrom = 1;
            }
            if (s == end) return {end, false, crEnd};
            nextCell(row, *s);
            q = s + 1;
            if (*s == '\r') {
                crEnd = q;
                if (q < end && *q == '\n') ++q;
            }
            if (q == end || *q != '"') return {q, false, crEnd};
        }
    }

    // The file offset of a byte of the bytes handed in, and back.
    qint64 offsetOf(const char* p) const { return m_baseOffset + (p - m_base); }
    const char* pointerTo(qint64 offset) const { return m_base + (offset - m_baseOffset); }

    // The quoted cell whose opening quote is at q. Returns the separator after
    // its closing quote (or end) and puts its text in text when given.
    // nullptr when nothing closes it: undecided when bytes still to come may,
    // else the quote was a stray one.
    const char* readQuotedCell(const char* q, const char* end, bool last, std::string* text, bool& undecided) {
        const char* close = findClose(q, end, last, undecided);
        if (!close) return nullptr;
        plainQuotesUpTo(q);
        m_quoteScanFrom = offsetOf(close + 1);
        if (text) quotedText(q, close, *text);
        const qint64 breaks = lineBreaks(q + 1, close);
        const bool tab = std::memchr(q + 1, '\t', size_t(close - q - 1));
        if (breaks > 0 || tab) {
            const qint64 from = (m_haveHeader ? m_line : 1) + m_breaksInRow;
            // Past white space as the trim sees it: a no-break space typed after a ditto mark too.
            const char t = *reinterpret_cast<const char*>(
                skipSpace(reinterpret_cast<const Byte*>(q + 1), reinterpret_cast<const Byte*>(close), false));
            m_warnings.quotedCell(from, from + breaks, tab, isTabOrBreak(t) ? std::optional(t) : std::nullopt);
            m_quotedTabOrBreak = true;
            m_breaksInRow += breaks;
        }
        return close + 1;
    }

    // Any quote in the plain cells from where the last look ended up to to:
    // a quote outside a quoted cell, which no export writes.
    void plainQuotesUpTo(const char* to) {
        if (!m_warnings.mayBeClean()) return;
        const qint64 at = offsetOf(to);
        if (at <= m_quoteScanFrom) return;
        const char* from = pointerTo(m_quoteScanFrom);
        if (std::memchr(from, '"', size_t(to - from))) m_warnings.plainQuote();
        m_quoteScanFrom = at;
    }

    // The quote that closes the cell opened at q. A spreadsheet program
    // doubles every quote inside a quoted cell, so the first quote that is not
    // doubled (the last of an odd run) ends it: before a tab, a line break or
    // the end of the list it closes the cell; before anything else the opening
    // quote was a stray one. nullptr when it is stray or none follows
    // (undecided when bytes to come may hold it). A stretch found to hold no
    // quote is not searched again, so a stray quote on every row costs no
    // search to the end each time.
    const char* findClose(const char* q, const char* end, bool last, bool& undecided) {
        undecided = false;
        for (const char* p = q + 1;;) {
            if (const qint64 at = offsetOf(p); at >= m_noQuoteFrom && at < m_noQuoteTo) {
                p = pointerTo(std::min(m_noQuoteTo, offsetOf(end)));
            }
            const auto* c = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
            noQuoteIn(p, c ? c : end);
            if (!c) {
                undecided = !last;
                return nullptr;
            }
            const char* r = c + 1;
            while (r < end && *r == '"') ++r;
            if (r == end && !last) {
                // What follows the run is still to come.
                undecided = true;
                return nullptr;
            }
            if ((r - c) & 1) return r == end || isTabOrBreak(*r) ? r - 1 : nullptr;
            p = r;
        }
    }

    // Remembers that [b, e) holds no quote, joined to the stretch before it.
    void noQuoteIn(const char* b, const char* e) {
        const qint64 from = offsetOf(b);
        const qint64 to = offsetOf(e);
        if (from >= m_noQuoteFrom && from <= m_noQuoteTo) {
            m_noQuoteTo = std::max(m_noQuoteTo, to);
        } else {
            m_noQuoteFrom = from;
            m_noQuoteTo = to;
        }
    }

    // The cell [b, e) of the row; false once a sum left the range.
    bool endCell(Row& row, const char* b, const char* e) {
        if (!row.skipping && !sumCell(b, e, row)) return false;
        if (row.column >= row.lookFrom) lookAt(row, b, e);
        return true;
    }

    // Steps over the separator c.
    void nextCell(Row& row, char c) {
        if (c == '\t') {
            ++row.column;
            return;
        }
        rowEnds(row);
        ++m_line;
        if (m_breaksInRow) {
            m_line += m_breaksInRow;
            m_breaksInRow = 0;
        }
        row = Row{0, m_extraFrom};
    }

    bool sumCell(const char* b, const char* e, Row& row) {
        const qsizetype column = row.column;
        if (column == 0) {
            trim(b, e);
            row.blank = b == e;
            if (b == e || *b == '@') {
                row.skipping = true;
                row.lookFrom = kNever;
                return true;
            }
        }
        if (const Role role = m_roles[size_t(column)]; role != Role::none) {
            if (column != 0) trim(b, e);
            std::int64_t& sum = role == Role::campagne ? m_totals.campagne : m_totals.folder;
            std::int64_t value;
            if (!readWholeNumber(b, e, value) && m_warnings.wanted() && holdsDigit(b, e)) {
                m_warnings.notWholeNumber(m_line, Quantity(role), b, e);
            }
            if (__builtin_add_overflow(sum, value, &sum)) {
                m_overflow = outOfRange(role);
                return false;
            }
        }
        if (column == m_lastColumn) row.skipping = true;
        return true;
    }

    // A row whose numbers may sit in the wrong columns: a cell past the
    // header that holds something. A row left out whose first cell may be a
    // ditto mark: a quantity that is no 0. Each row is named once.
    [[gnu::noinline]] void lookAt(Row& row, const char* b, const char* e) {
        trim(b, e);
        if (!row.leftOut) {
            if (b == e) return;
            m_warnings.longRow(m_line);
        } else if (std::int64_t value; m_roles[size_t(row.column)] != Role::none && readWholeNumber(b, e, value) &&
                                       value != 0) {
            m_warnings.leftOutRow(m_line, m_line + m_breaksInRow);
        } else if (row.column < m_lastColumn) {
            return;
        }
        row.lookFrom = kNever;
    }

    // A row of another length than the header, blank lines aside, is no
    // export's; around a quoted tab or line break its cells or rows may be
    // joined.
    void rowEnds(const Row& row) {
        const qsizetype cells = row.column + 1;
        const qsizetype header = qsizetype(m_roles.size());
        if (cells == header) {
            m_quotedTabOrBreak = false;
            return;
        }
        if (cells > 1 || !row.blank) m_warnings.rowOfAnotherLength();
        if (std::exchange(m_quotedTabOrBreak, false)) m_warnings.joinedRow(m_line, m_line + m_breaksInRow, cells, header);
    }

    std::string outOfRange(Role role) const {
        return "TSV file '" + m_file.toStdString() + "': the \"" +
               std::string(kQuantityColumns[size_t(role)].name) + "\" total is out of range at line " +
               std::to_string(m_line);
    }

    const QString& m_file;
    TsvWarnings m_warnings;
    qint64 m_offset = 0; // of the next piece in the file
    // The bytes handed in now, and the file offset of their start.
    const char* m_base = nullptr;
    qint64 m_baseOffset = 0;
    // UTF-8 is checked up to here.
    qint64 m_checkedTo = 0;
    // No quote in [from, to).
    qint64 m_noQuoteFrom = -1;
    qint64 m_noQuoteTo = -1;
    // Plain cells are looked at for quotes up to here.
    qint64 m_quoteScanFrom = 0;
    // The row being read holds a quoted cell with a tab or a line break.
    bool m_quotedTabOrBreak = false;
    bool m_haveHeader = false;
    std::vector<Role> m_roles;
    qsizetype m_lastColumn = -1;
    // Cells from this column on lie past the header (never when not warning).
    qsizetype m_extraFrom = kNever;
    Row m_row{0, kNever};
    qint64 m_line = 2; // where the row being read begins
    // Line breaks inside the quoted cells of that row.
    qint64 m_breaksInRow = 0;
    // A quoted cell's text.
    std::string m_cell;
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
    summer.feed(data.data(), data.data() + data.size(), true);
    return summer.finish();
}

namespace {

// The read buffer. A small list is read into one block kept by the thread
// for all the lists it reads: a job of thousands of small lists maps and
// unmaps nothing. A large one is reserved at its size at once: its pages are
// taken only as bytes land in them, so a list read piece by piece uses a
// piece of it, and a record held back across pieces is seldom copied to a
// larger buffer. Large pages where the system gives them: a long record costs
// few page faults.
class ReadBuffer {
public:
    // Room for size bytes, at most most.
    ReadBuffer(qsizetype size, qsizetype most) : m_most(size_t(most)) {
        if (size_t(size) <= kSmall) {
            thread_local const std::unique_ptr<char[]> small(new char[kSmall]);
            m_data = small.get();
            m_size = std::min(kSmall, m_most);
            return;
        }
        m_size = std::min(size_t(size), m_most);
        m_data = map(m_size);
        m_mapped = true;
    }
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;
    ~ReadBuffer() { unmap(); }

    char* data() const { return m_data; }
    qsizetype room() const { return qsizetype(m_size); }
    // False when it is at its largest already.
    bool grow(qsizetype keep) {
        if (m_size >= m_most) return false;
        const size_t size = std::min(m_size * 2, m_most);
        char* at = map(size);
        std::memcpy(at, m_data, size_t(keep));
        unmap();
        m_data = at;
        m_size = size;
        m_mapped = true;
        return true;
    }

private:
    char* map(size_t size) {
        void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) throw std::bad_alloc();
        ::madvise(at, size, MADV_HUGEPAGE);
        return static_cast<char*>(at);
    }
    void unmap() {
        if (m_mapped) ::munmap(m_data, m_size);
    }

    static constexpr size_t kSmall = size_t(1) << 20;
    size_t m_most;
    size_t m_size = 0;
    char* m_data = nullptr;
    bool m_mapped = false;
};

// Whether the file is another, or was written to, between the two looks. The
// change time is set by every write and by every setting of the dates, and no
// program can set it back.
bool differ(const struct stat& a, const struct stat& b) {
    const auto same = [](const timespec& x, const timespec& y) { return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec; };
    return a.st_dev != b.st_dev || a.st_ino != b.st_ino || a.st_size != b.st_size || !same(a.st_mtim, b.st_mtim) ||
           !same(a.st_ctim, b.st_ctim);
}

TsvTotals sumFile(const InputFile& input, qsizetype pieceSize, QStringList* warnings, qsizetype maxLine,
                  const std::function<bool()>& keepGoing = {}) {
    const QString& file = input.shown;
    // What the list is before its read, to see whether it changed during it.
    struct stat before {};
    const FileDescriptor::Descriptor f = openInputFile(input, &before);
    const auto read = [&](char* into, qsizetype size) {
        for (;;) {
            const ssize_t n = ::read(f.get(), into, size_t(size));
            if (n >= 0) return qsizetype(n);
            if (errno != EINTR) throw FileSystemException(systemErrorText(errno), file);
        }
    };
    const auto changed = [&] { return FileSystemException(QStringLiteral("changed while it was read"), file); };
    TsvSummer summer(file, warnings);
    // Room for the whole list as its size says, at most for the longest line
    // allowed, its line break and one byte more. Some file systems say less
    // than a file holds (0 until it is read): the list is read to its end,
    // and the room grows when a record fills it.
    const qsizetype most = maxLine + 2;
    ReadBuffer buffer(qsizetype(before.st_size) + 1, most);
    const qsizetype piece = std::clamp<qsizetype>(pieceSize, 1, most);
    qsizetype have = 0;
    qint64 lineStart = 0; // offset in the file of the line at the buffer's start
    for (;;) {
        if (have == buffer.room() && !buffer.grow(have)) throw lineTooLong(file, maxLine, lineStart);
        char* const data = buffer.data();
        // A piece, or as much again as is held back (a long line or quoted
        // cell): such a record is handed in a few times, not once a piece.
        const qsizetype n = read(data + have, std::min(std::max(piece, have), buffer.room() - have));
        if (n == 0) break;
        // Asked once a piece: a long list stops soon after an abort.
        if (keepGoing && !keepGoing()) return {};
        have += n;
        const qsizetype cut = wholeLines(data, have);
        // Only more than the limit can hold a whole line that is too long.
        if (cut > maxLine) {
            if (const qsizetype at = firstLineLongerThan(data, cut, maxLine); at >= 0) {
                throw lineTooLong(file, maxLine, lineStart + at);
            }
        }
        qsizetype kept = summer.feed(data, data + cut, false) - data;
        // A quoted cell may not grow past the longest line either: its quote is taken as text.
        if (kept < cut && have - kept > maxLine) kept = summer.feed(data + kept, data + cut, true) - data;
        if (kept > 0) std::memmove(data, data + kept, size_t(have - kept));
        have -= kept;
        lineStart += kept;
        // What is left is a quoted cell still open, or one unfinished line (and perhaps the CR that ends it).
        if (have - (have > 0 && data[have - 1] == '\r') > maxLine) throw lineTooLong(file, maxLine, lineStart);
    }
    summer.feed(buffer.data(), buffer.data() + have, true);
    // Written to while it was read (copied over, appended to, its date set
    // back after): part old, part new.
    struct stat after {};
    if (::fstat(f.get(), &after) != 0) throw FileSystemException(systemErrorText(errno), file);
    if (differ(before, after)) throw changed();
    // Saved again as most editors save, a new file renamed over its name: the
    // file read is no longer the list. Removing or renaming the list moves its
    // change time, caught above; a name that leads nowhere while the file is
    // unchanged (a folder above it moved) leaves the count of the whole file read.
    if (struct stat now {}; statInputFile(input, now) && (now.st_dev != after.st_dev || now.st_ino != after.st_ino)) {
        throw changed();
    }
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
