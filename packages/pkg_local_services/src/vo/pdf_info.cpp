#include "pkg_local_services/src/vo/pdf_info.h"

#include "pkg_core/src/extensions/double_extension.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/checked_math.h"
#include "pkg_core/src/utils/logger.h"

#include <algorithm>
#include <cstdint>

namespace {

// The last page asked of the tool ("-l 999999").
constexpr qint64 kLastPageAsked = 999999;
// The tool's own lines are short; a longer one (a file's text, or output
// that is not the tool's) is dropped rather than held.
constexpr qsizetype kLongestLine = 1024 * 1024;

const QLatin1StringView kPagesPrefix("Pages: ");
const QLatin1StringView kPagePrefix("Page ");
// The kinds of page line, in the order of their bit in PdfInfoReader's m_taken.
const QLatin1StringView kKinds[] = {QLatin1StringView("rot: "),      QLatin1StringView("size: "),
                                    QLatin1StringView("MediaBox: "), QLatin1StringView("CropBox: "),
                                    QLatin1StringView("BleedBox: "), QLatin1StringView("TrimBox: "),
                                    QLatin1StringView("ArtBox: ")};
constexpr int kRotation = 0;
constexpr int kSize = 1;
constexpr int kFirstBox = 2;

// As QChar::isSpace, quicker for ASCII (nearly every character here).
inline bool isWhiteSpace(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 ? (u == u' ' || (u >= u'\t' && u <= u'\r')) : c.isSpace();
}

double numberOr0(QStringView text) {
    // The tool's own form ("-12.34", at most 15 digits) directly: the whole
    // digits divided by an exact power of ten round as the full reading does.
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text.startsWith(QLatin1Char('-'));
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (const QChar c : text.mid(negative ? 1 : 0)) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9' && count < 15) {
            digits = digits * 10 + (u - u'0');
            ++count;
            if (decimals >= 0) ++decimals;
        } else if (u == u'.' && decimals < 0) {
            decimals = 0;
        } else {
            count = -1;
            break;
        }
    }
    if (count > 0 && decimals != 0) {
        const double value = double(digits) / kTens[std::max(decimals, 0)];
        return negative ? -value : value;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

QStringView afterLastBlank(QStringView line) {
    const qsizetype i = line.lastIndexOf(QLatin1Char(' '));
    return i < 0 ? line : line.mid(i + 1);
}

// The words between single blanks, when there are exactly seven.
bool sevenWords(QStringView line, QStringView (&words)[7]) {
    int n = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '), from);
        if (n == 7) return false;
        words[n++] = blank < 0 ? line.mid(from) : line.mid(from, blank - from);
        if (blank < 0) return n == 7;
        from = blank + 1;
    }
}

// "Page 1 size: 595.28 x 841.89 pts": exactly seven words, else zero (a paper name makes eight).
PdfRect sizeOf(QStringView line) {
    QStringView words[7];
    if (!sevenWords(line, words)) return {};
    return PdfRect(0, 0, numberOr0(words[3]), numberOr0(words[5]));
}

// "Page 1 MediaBox: 0.00 0.00 595.28 841.89"
PdfRect boxOf(QStringView line) {
    QStringView words[7];
    if (!sevenWords(line, words)) return {};
    return PdfRect(numberOr0(words[3]), numberOr0(words[4]), numberOr0(words[5]), numberOr0(words[6]));
}

// The page number of a "Page " line as StringExtension::toInt reads it;
// `plain` when written as the page's own decimal (no sign, no leading 0).
qint64 pageNumberOf(QStringView text, bool& plain) {
    plain = !text.isEmpty() && text.size() <= 18 && text.front() != QLatin1Char('0');
    qint64 n = 0;
    for (const QChar c : text) {
        if (!plain) break;
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) plain = false;
        else n = n * 10 + (c.unicode() - '0');
    }
    return plain ? n : StringExtension::toInt(text.toString());
}

template <class T, class ToJson>
nlohmann::ordered_json listToJson(const QList<T>& list, ToJson toJson) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    const bool allEqual = !list.isEmpty() && std::all_of(list.begin(), list.end(),
                                                         [&](const T& v) { return v == list.first(); });
    if (allEqual) {
        out.push_back(toJson(list.first()));
        return out;
    }
    for (const T& value : list) out.push_back(toJson(value));
    return out;
}

} // namespace

PdfInfo::PdfInfo(const std::optional<QString>& data) {
    if (!data) return;
    PdfInfoReader reader;
    reader.feed(*data);
    *this = reader.finish();
}

void PdfInfoReader::feed(QByteArrayView bytes) { feed(QStringView(QString(m_decoder.decode(bytes)))); }

void PdfInfoReader::feed(QStringView text) {
    const QChar* p = text.data();
    const QChar* const end = p + text.size();
    while (p < end) {
        if (isWhiteSpace(*p)) {
            // Leading white space goes; a run is decided by what follows it.
            if (m_started && m_run++ == 0) m_runFirst = *p;
            ++p;
            continue;
        }
        settleRun();
        m_started = true;
        const QChar* word = p;
        while (p < end && !isWhiteSpace(*p)) ++p;
        // Past the limit a line only keeps its mark (its length) and is dropped at its end.
        if (m_line.size() <= kLongestLine) m_line.append(word, std::min<qsizetype>(p - word, kLongestLine + 1 - m_line.size()));
    }
}

void PdfInfoReader::settleRun() {
    if (m_run >= 2) {
        if (m_line.size() <= kLongestLine) m_line.append(QLatin1Char(' '));
    } else if (m_run == 1) {
        if (m_runFirst == QLatin1Char('\n')) endLine();
        else if (m_line.size() <= kLongestLine) m_line.append(m_runFirst);
    }
    m_run = 0;
}

void PdfInfoReader::endLine() {
    if (m_line.size() <= kLongestLine) readLine(m_line);
    m_line.resize(0);
}

void PdfInfoReader::readLine(QStringView line) {
    // Both prefixes start so; most lines of a large output are "Page " lines.
    if (line.isEmpty() || line.front() != QLatin1Char('P')) return;
    if (line.startsWith(kPagesPrefix)) {
        // The last such line counts: the tool prints the document's own after
        // the file's texts (a Title may hold line breaks and forge one), and
        // the page lines after it; a Title's look-alikes come before.
        bool ok = false;
        const qint64 count = afterLastBlank(line).toLongLong(&ok, 10);
        m_pagesSeen = true;
        m_countRead = ok;
        m_pageCount = ok ? count : 0;
        m_lastDescribed = 0;
        m_info = PdfInfo();
        m_taken.clear();
        return;
    }
    if (!m_pagesSeen || !line.startsWith(kPagePrefix)) return;
    const QStringView rest = line.mid(kPagePrefix.size());
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    bool plain = false;
    const qint64 page = pageNumberOf(blank < 0 ? rest : rest.left(blank), plain);
    if (page <= kLastPageAsked) m_lastDescribed = std::max(m_lastDescribed, page);
    // Only lines of pages that will be listed are kept: a damaged file may
    // claim billions of pages, and the tool describes none past 999999.
    if (!plain || blank < 0 || page < 1 || page > std::min(m_pageCount, kLastPageAsked)) return;
    const QStringView what = rest.mid(blank + 1);
    int kind = 0;
    switch (what.isEmpty() ? u'\0' : what.front().unicode()) {
    case u'r': kind = 0; break;
    case u's': kind = 1; break;
    case u'M': kind = 2; break;
    case u'C': kind = 3; break;
    case u'B': kind = 4; break;
    case u'T': kind = 5; break;
    case u'A': kind = 6; break;
    default: return;
    }
    if (!what.startsWith(kKinds[kind])) return;

    const auto index = static_cast<size_t>(page - 1);
    if (m_taken.size() <= index) {
        m_taken.resize(index + 1, 0);
        m_info.pageRotation.resize(page);
        m_info.pageSize.resize(page);
        for (QList<PdfRect>* box : {&m_info.mediaBox, &m_info.cropBox, &m_info.bleedBox, &m_info.trimBox,
                                    &m_info.artBox}) {
            box->resize(page);
        }
    }
    const auto bit = static_cast<unsigned char>(1u << kind);
    if (m_taken[index] & bit) return;
    m_taken[index] |= bit;
    if (kind == kRotation) {
        m_info.pageRotation[page - 1] = numberOr0(afterLastBlank(line));
    } else if (kind == kSize) {
        m_info.pageSize[page - 1] = sizeOf(line);
    } else {
        QList<PdfRect>* const boxes[] = {&m_info.mediaBox, &m_info.cropBox, &m_info.bleedBox, &m_info.trimBox,
                                         &m_info.artBox};
        (*boxes[kind - kFirstBox])[page - 1] = boxOf(line);
    }
}

PdfInfo PdfInfoReader::finish() {
    feed(QStringView(QString(m_decoder.decode(QByteArrayView()))));
    // A trailing run of white space goes with the end.
    if (m_started) endLine();
    m_taken.clear();
    PdfInfo info = std::move(m_info);
    m_info = PdfInfo();
    info.pageCount = m_pageCount;
    // Entries run up to the last page the tool described, not to the claimed count.
    const qint64 listed = std::max<qint64>(0, std::min(m_pageCount, m_lastDescribed));
    info.pageRotation.resize(listed);
    info.pageSize.resize(listed);
    for (QList<PdfRect>* box : {&info.mediaBox, &info.cropBox, &info.bleedBox, &info.trimBox, &info.artBox}) {
        box->resize(listed);
    }

    const Logger& log = Logger::get(QStringLiteral("PdfInfo"));
    for (const PdfRect& box : info.mediaBox) {
        if (box.llx() != 0 || box.lly() != 0) {
            log.warning(QStringLiteral("Non-zero pdf origin: x: %1, y: %2")
                            .arg(DoubleExtension::toText(box.llx()), DoubleExtension::toText(box.lly())));
        }
    }
    return info;
}

const PdfInfo& PdfInfo::zero() {
    static const PdfInfo empty;
    return empty;
}

PdfInfo PdfInfo::failed(QString reason) {
    PdfInfo info;
    info.failure = std::move(reason);
    return info;
}

nlohmann::ordered_json PdfInfo::toJson() const {
    const auto rect = [](const PdfRect& r) { return r.toJson(); };
    // Whole degrees as integers, as the tool prints them.
    const auto rotation = [](double degrees) {
        std::int64_t whole = 0;
        return DoubleExtension::isInteger(degrees) && CheckedMath::truncateToInt64(degrees, whole)
                   ? nlohmann::ordered_json(whole)
                   : nlohmann::ordered_json(degrees);
    };
    return nlohmann::ordered_json{
        {"pageCount", pageCount},
        {"pageSize", listToJson(pageSize, rect)},
        {"pageRotation", listToJson(pageRotation, rotation)},
        {"mediaBox", listToJson(mediaBox, rect)},
        {"cropBox", listToJson(cropBox, rect)},
        {"bleedBox", listToJson(bleedBox, rect)},
        {"trimBox", listToJson(trimBox, rect)},
        {"artBox", listToJson(artBox, rect)},
    };
}
