#pragma once
// What a distribution list holds that may count other than a person would
// count it: the rules of what is named, and how. The parser reads the cells
// and tells these what it met; each kind is named for the first few, then
// how many more.

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The summed columns, by the header names that make them.
enum class Quantity : unsigned char { campagne, folder };

struct QuantityColumn {
    Quantity quantity;
    std::string_view name;  // as the header must hold it
    std::string_view lower; // in lower case, to find it written another way
};

inline constexpr std::array<QuantityColumn, 2> kQuantityColumns{{
    {Quantity::campagne, "Campagne", "campagne"},
    {Quantity::folder, "Folder", "folder"},
}};

inline QString quantityName(Quantity quantity) {
    const std::string_view name = kQuantityColumns[size_t(quantity)].name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The cell as a warning shows it: at most 40 characters, on one line, its
// control and invisible characters escaped ("\n", "\u00AD").
QString shownCell(const char* b, const char* e);

class TsvWarnings {
public:
    TsvWarnings(const QString& file, QStringList* out) : m_file(file), m_out(out) {}

    bool wanted() const { return m_out != nullptr; }

    // A header kept back is read again from its start: what it named is held
    // until it is read to its end, then told with the header cells that name
    // a column the list lacks.
    void headerStarts();
    void headerCell(const char* b, const char* e);
    void headerEnds(const std::array<bool, 2>& present);

    // A quote that opens a cell and closes nothing: read as plain text.
    void strayQuote(qint64 line);
    // A quote in a cell that does not begin with one: no export writes it.
    void plainQuote() { m_clean = false; }
    // A row, blank lines aside, of another number of cells than the header.
    void rowOfAnotherLength() { m_clean = false; }
    // What the list may still be: an export as spreadsheet programs write it.
    bool mayBeClean() const { return m_clean; }
    // A quoted cell over lines from to to that holds a tab (tab) or a line
    // break; begins: the tab or line break its text begins with past white
    // space, if it does.
    void quotedCell(qint64 from, qint64 to, bool tab, std::optional<char> begins);
    // A row left out by its first cell, a quoted one that holds nothing but
    // white space, with a quantity that is no 0.
    void leftOutRow(qint64 from, qint64 to);
    // A row with a quoted tab or line break and another number of cells.
    void joinedRow(qint64 from, qint64 to, qsizetype cells, qsizetype header);
    // A row with a filled cell past the header.
    void longRow(qint64 line);
    // A quantity cell that holds a digit and is no whole number.
    void notWholeNumber(qint64 line, Quantity quantity, const char* b, const char* e);

    // The counts of each kind past the first few; haveColumns: the header
    // names a quantity column.
    void finish(bool haveColumns);

private:
    // Named one by one up to kShown, then counted.
    struct Kind {
        const char* more; // "%1" the file, "%2" how many more
        qint64 count = 0;
    };
    static constexpr qint64 kShown = 5;

    // True while one more of the kind is to be named on its own.
    static bool nameNext(Kind& kind) { return ++kind.count <= kShown; }
    void tellMore(const Kind& kind);
    void warn(const QString& text);
    static QString lines(qint64 from, qint64 to);

    const QString& m_file;
    QStringList* m_out;
    bool m_headerRead = false;
    QStringList m_held; // named while the header is read

    Kind m_strayQuotes{"TSV file '%1': %2 more quotes open a cell and are not closed, read as plain text"};
    Kind m_tabsAndBreaks{"TSV file '%1': %2 more quoted cells hold tabs and line breaks, read as one cell each"};
    Kind m_cellsBeginningWithTabOrBreak{"TSV file '%1': %2 more quoted cells begin with a tab or line break"};
    Kind m_leftOutRows{"TSV file '%1': %2 more rows are left out, as their first cell is an empty quoted cell"};
    Kind m_unsureCells{"TSV file '%1': %2 more quoted cells hold a tab or line break in a list with rows of another "
                       "length or stray quotes"};
    Kind m_joinedRows{"TSV file '%1': %2 more rows with a quoted tab or line break have another number of cells than "
                      "the header"};
    Kind m_notWholeNumbers{"TSV file '%1': %2 more cells are not whole numbers, counted as 0"};
    Kind m_longRows{"TSV file '%1': %2 more rows have more cells than the header"};

    // Quoted cells with a tab or a line break, named only when the list turns
    // out to be no clean export: the lines of the first few.
    std::vector<std::pair<qint64, qint64>> m_unsure;
    bool m_clean = true;

    // Header cells that name a quantity column another way: the first few of
    // each, and how many (a header may have millions of cells).
    std::vector<std::pair<Quantity, QString>> m_otherNames;
    std::array<qint64, 2> m_otherNameCount{};
};
