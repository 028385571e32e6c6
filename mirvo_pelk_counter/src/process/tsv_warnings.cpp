#include "mirvo_pelk_counter/src/process/tsv_warnings.h"

#include "pkg_core/src/extensions/string_extension.h"

#include <QChar>

#include <algorithm>
#include <string>

namespace {

using Byte = unsigned char;

// Characters that show nothing, which a header cell may hide in a name: soft
// hyphen, zero-width space, non-joiner and joiner, word joiner, byte-order mark.
bool isInvisible(char32_t c) { return c == 0xAD || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF; }

// The code point at p in valid UTF-8; p moves past it.
char32_t nextCodePoint(const Byte*& p) {
    const unsigned lead = *p++;
    if (lead < 0x80) return lead;
    int follow = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3Fu >> follow);
    while (follow-- > 0) c = (c << 6) | (*p++ & 0x3Fu);
    return c;
}

// The cell's text with case, surrounding blanks and invisible characters set
// aside, into out; false when it is longer than most.
bool foldedText(const char* b, const char* e, std::u32string& out, size_t most) {
    out.clear();
    size_t blanks = 0; // kept only when a character follows them
    for (const auto* p = reinterpret_cast<const Byte*>(b); p < reinterpret_cast<const Byte*>(e);) {
        const char32_t c = nextCodePoint(p);
        if (isInvisible(c)) continue;
        if (QChar::isSpace(c)) {
            blanks += !out.empty();
            continue;
        }
        out.append(blanks, U' ');
        blanks = 0;
        out.push_back(QChar::toCaseFolded(c));
        if (out.size() > most) return false;
    }
    return true;
}

// Whether text is at most one edit from word: a character added, dropped or
// changed, or two neighbours swapped.
bool withinOneEdit(std::u32string_view text, std::string_view word) {
    const auto same = [](std::u32string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char32_t x, char y) {
                   return x == char32_t(Byte(y));
               });
    };
    size_t i = 0;
    while (i < text.size() && i < word.size() && text[i] == char32_t(Byte(word[i]))) ++i;
    if (text.size() == word.size()) {
        if (i == text.size() || same(text.substr(i + 1), word.substr(i + 1))) return true;
        return i + 1 < text.size() && text[i] == char32_t(Byte(word[i + 1])) &&
               text[i + 1] == char32_t(Byte(word[i])) && same(text.substr(i + 2), word.substr(i + 2));
    }
    if (text.size() + 1 == word.size()) return same(text.substr(i), word.substr(i + 1));
    if (text.size() == word.size() + 1) return same(text.substr(i + 1), word.substr(i));
    return false;
}

// Whether [b, e) holds word, a lower-case ASCII word, in any case. Bytes are
// compared as they are: of the letters outside ASCII only the Kelvin sign and
// the long s fold to ASCII ones (k and s), which the column names lack.
bool containsNoCase(const char* b, const char* e, std::string_view word) {
    for (const char* p = b; e - p >= qsizetype(word.size()); ++p) {
        size_t i = 0;
        while (i < word.size() && (p[i] | 0x20) == word[i]) ++i;
        if (i == word.size()) return true;
    }
    return false;
}

QString escapeInvisible(const QString& text) {
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return isInvisible(c.unicode()); })) return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isInvisible(c.unicode())) {
            out += QLatin1String("\\u") + QString::number(uint(c.unicode()), 16).toUpper().rightJustified(4, u'0');
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString shownCell(const char* b, const char* e) {
    constexpr qsizetype shown = 40;
    const QString text = QString::fromUtf8(b, std::min<qsizetype>(e - b, 4 * shown));
    const auto escaped = [](const QString& t) { return escapeInvisible(StringExtension::escapeControlCharacters(t)); };
    if (text.size() <= shown && e - b <= 4 * shown) return escaped(text);
    return escaped(text.left(shown)) + QChar(0x2026);
}

void TsvWarnings::warn(const QString& text) {
    if (!m_out) return;
    if (m_headerRead) {
        m_out->append(text);
    } else {
        m_held.append(text);
    }
}

QString TsvWarnings::lines(qint64 from, qint64 to) {
    return from == to ? QStringLiteral("line %1").arg(from) : QStringLiteral("lines %1 to %2").arg(from).arg(to);
}

void TsvWarnings::tellMore(const Kind& kind) {
    if (kind.count <= kShown) return;
    // One arg() call: a "%2" in the file name stays as it is.
    m_out->append(QString::fromUtf8(kind.more).arg(m_file, QString::number(kind.count - kShown)));
}

void TsvWarnings::headerStarts() {
    m_held.clear();
    m_otherNames.clear();
    m_otherNameCount = {};
    m_unsure.clear();
    for (Kind* kind : {&m_strayQuotes, &m_tabsAndBreaks, &m_cellsBeginningWithTabOrBreak, &m_unsureCells})
        kind->count = 0;
    m_clean = true;
}

// A header cell that names a quantity column some other way ("campagne",
// "Campagne\n(stuks)", a typo, an invisible character inside): named when no
// column is read under that name, as the column then counts 0.
void TsvWarnings::headerCell(const char* b, const char* e) {
    if (!m_out) return;
    // The names with one letter dropped or added; blanks and invisible
    // characters aside. A header may have millions of cells, most of them
    // plain ASCII of another length: those are passed over at once.
    constexpr size_t shortest = 5;
    constexpr size_t longest = 9;
    thread_local std::u32string folded;
    const size_t bytes = size_t(e - b);
    const bool ascii = std::all_of(b, e, [](char c) { return Byte(c) < 0x80; });
    const bool mayBeNear = ascii ? bytes >= shortest && bytes <= longest && foldedText(b, e, folded, longest)
                                 : foldedText(b, e, folded, longest) && folded.size() >= shortest;
    for (const QuantityColumn& column : kQuantityColumns) {
        if (!containsNoCase(b, e, column.lower) && !(mayBeNear && withinOneEdit(folded, column.lower))) continue;
        if (++m_otherNameCount[size_t(column.quantity)] <= kShown) {
            m_otherNames.push_back({column.quantity, shownCell(b, e)});
        }
    }
}

void TsvWarnings::headerEnds(const std::array<bool, 2>& present) {
    m_headerRead = true;
    if (!m_out) return;
    *m_out += std::exchange(m_held, {});
    Kind notRead{"TSV file '%1': %2 more header cells are not read as a column the list lacks"};
    for (const auto& [quantity, shown] : m_otherNames) {
        if (present[size_t(quantity)] || !nameNext(notRead)) continue;
        m_out->append(QStringLiteral("TSV file '%1': header cell \"%2\" is not read as the \"%3\" column, which the "
                                     "list lacks")
                          .arg(m_file, shown, quantityName(quantity)));
    }
    notRead.count = 0;
    for (const QuantityColumn& column : kQuantityColumns) {
        if (!present[size_t(column.quantity)]) notRead.count += m_otherNameCount[size_t(column.quantity)];
    }
    tellMore(notRead);
}

void TsvWarnings::strayQuote(qint64 line) {
    m_clean = false;
    if (!nameNext(m_strayQuotes)) return;
    warn(QStringLiteral("TSV file '%1', line %2: a quote opens a cell and is not closed, read as plain text")
             .arg(m_file, QString::number(line)));
}

// A spreadsheet program writes a tab or a line break in a cell seldom, and
// seldom a cell that begins with one: a stray quote that met a close (a ditto
// or inch mark) joins cells or rows like that. A cell that holds both, or
// begins with one, is named in every list; one that holds either is named
// once the list proves to be no clean export.
void TsvWarnings::quotedCell(qint64 from, qint64 to, bool tab, std::optional<char> begins) {
    if (tab && to > from) {
        if (!nameNext(m_tabsAndBreaks)) return;
        warn(QStringLiteral("TSV file '%1', %2: a quoted cell holds tabs and line breaks, read as one cell")
                 .arg(m_file, lines(from, to)));
    } else if (begins) {
        if (!nameNext(m_cellsBeginningWithTabOrBreak)) return;
        warn(QStringLiteral("TSV file '%1', %2: a quoted cell begins with %3: a lone quote (a ditto mark) may have "
                            "joined cells or rows")
                 .arg(m_file, lines(from, to), *begins == '\t' ? QStringLiteral("a tab") : QStringLiteral("a line break")));
    } else if (nameNext(m_unsureCells)) {
        m_unsure.emplace_back(from, to);
    }
}

// Two quotes typed as a ditto mark read as an empty first cell; a program
// that quotes every cell writes one so too.
void TsvWarnings::leftOutRow(qint64 from, qint64 to) {
    if (!nameNext(m_leftOutRows)) return;
    warn(QStringLiteral("TSV file '%1', %2: the row is left out, as its first cell is an empty quoted cell; if the "
                        "quotes are a ditto mark, the row should count")
             .arg(m_file, lines(from, to)));
}

// A spreadsheet program writes every row with as many cells as its header.
void TsvWarnings::joinedRow(qint64 from, qint64 to, qsizetype cells, qsizetype header) {
    if (!nameNext(m_joinedRows)) return;
    warn(QStringLiteral("TSV file '%1', %2: a row with a quoted tab or line break has %3 cells, the header %4: cells "
                        "or rows may be joined")
             .arg(m_file, lines(from, to), QString::number(cells), QString::number(header)));
}

// A row whose numbers may sit in the wrong columns.
void TsvWarnings::longRow(qint64 line) {
    if (!nameNext(m_longRows)) return;
    warn(QStringLiteral("TSV file '%1', line %2 has more cells than the header").arg(m_file, QString::number(line)));
}

// "1.250", "1 250", "1250.0", a number past 64 bits: a person reads a
// quantity the sum counts as 0.
void TsvWarnings::notWholeNumber(qint64 line, Quantity quantity, const char* b, const char* e) {
    if (!nameNext(m_notWholeNumbers)) return;
    // One arg() call: a "%1" in the file name or the cell stays as it is.
    warn(QStringLiteral("TSV file '%1', line %2, column \"%3\": \"%4\" is not a whole number, counted as 0")
             .arg(m_file, QString::number(line), quantityName(quantity), shownCell(b, e)));
}

void TsvWarnings::finish(bool haveColumns) {
    if (!m_out) return;
    const bool unsure = haveColumns && !m_clean;
    if (unsure) {
        for (const auto& [from, to] : m_unsure) {
            m_out->append(QStringLiteral("TSV file '%1', %2: a quoted cell holds a tab or line break in a list with "
                                         "rows of another length or stray quotes: cells or rows may be joined")
                              .arg(m_file, lines(from, to)));
        }
    }
    tellMore(m_joinedRows);
    tellMore(m_strayQuotes);
    tellMore(m_tabsAndBreaks);
    tellMore(m_cellsBeginningWithTabOrBreak);
    if (unsure) tellMore(m_unsureCells);
    tellMore(m_leftOutRows);
    // Lower-case names, a title row above the header, UTF-16: all of it counts 0.
    if (!haveColumns) {
        m_out->append(QStringLiteral("TSV file '%1' has no \"%2\" or \"%3\" column, counted as 0")
                          .arg(m_file, quantityName(Quantity::campagne), quantityName(Quantity::folder)));
    }
    tellMore(m_notWholeNumbers);
    tellMore(m_longRows);
}
