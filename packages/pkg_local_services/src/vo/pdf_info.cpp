#include "pkg_local_services/src/vo/pdf_info.h"

#include "pkg_core/src/extensions/double_extension.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/checked_math.h"
#include "pkg_core/src/utils/logger.h"

#include <QHash>
#include <algorithm>

namespace {

const QString kBlank = QStringLiteral(" ");
// The last page asked of the tool ("-l 999999").
constexpr qint64 kLastPageAsked = 999999;

double numberOr0(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

QString firstStartingWith(const QStringList& lines, const QString& prefix) {
    for (const QString& line : lines) {
        if (line.startsWith(prefix)) return line;
    }
    return {};
}

// The last such line: the tool prints the document's own "Pages:" after the
// file's texts (a Title may hold line breaks and forge one), and nothing the
// file controls after it.
QString lastStartingWith(const QStringList& lines, const QString& prefix) {
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (it->startsWith(prefix)) return *it;
    }
    return {};
}

// "Page 1 size: 595.28 x 841.89 pts": exactly seven words, else zero (a paper name makes eight).
PdfRect sizeOf(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() != 7) return {};
    return PdfRect(0, 0, numberOr0(words[3]), numberOr0(words[5]));
}

// "Page 1 MediaBox: 0.00 0.00 595.28 841.89"
PdfRect boxOf(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() != 7) return {};
    return PdfRect(numberOr0(words[3]), numberOr0(words[4]), numberOr0(words[5]), numberOr0(words[6]));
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
    // Collapsing white-space runs also joins a line that ends in blanks to the next one.
    const QStringList lines = StringExtension::trimAll(*data).split(QLatin1Char('\n'));

    const QString pagesLine = lastStartingWith(lines, QStringLiteral("Pages: "));
    if (!pagesLine.isEmpty()) {
        bool ok = false;
        const qint64 count = StringExtension::afterLast(pagesLine, kBlank).toLongLong(&ok, 10);
        pageCount = ok ? count : 0;
    }
    // The per-page lines follow the document's "Pages:" line; a Title's
    // look-alikes come before it.
    const qsizetype pagesAt = pagesLine.isEmpty() ? -1 : lines.lastIndexOf(pagesLine);
    const QStringList pageLines = lines.mid(pagesAt + 1);

    QHash<qint64, QStringList> groups;
    for (const QString& line : pageLines) {
        if (!line.startsWith(QStringLiteral("Page "))) continue;
        groups[StringExtension::toInt(StringExtension::between(line, QStringLiteral("Page "), kBlank))].append(line);
    }

    static const QString kBoxes[] = {QStringLiteral("MediaBox"), QStringLiteral("CropBox"),
                                     QStringLiteral("BleedBox"), QStringLiteral("TrimBox"),
                                     QStringLiteral("ArtBox")};
    QList<PdfRect>* const boxLists[] = {&mediaBox, &cropBox, &bleedBox, &trimBox, &artBox};
    // Entries run up to the last page the tool described, not to the claimed
    // count: a damaged file may claim billions of pages, and lists sized by
    // that claim would exhaust memory. The tool describes no page past 999999.
    qint64 lastDescribed = 0;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (it.key() <= kLastPageAsked) lastDescribed = std::max(lastDescribed, it.key());
    }
    const qint64 pagesListed = std::min(pageCount, lastDescribed);
    for (qint64 page = 1; page <= pagesListed; ++page) {
        const QStringList group = groups.value(page);
        const QString prefix = QStringLiteral("Page %1 ").arg(page);

        const QString rotation = firstStartingWith(group, prefix + QStringLiteral("rot: "));
        pageRotation.append(rotation.isEmpty() ? 0.0 : numberOr0(StringExtension::afterLast(rotation, kBlank)));
        pageSize.append(sizeOf(firstStartingWith(group, prefix + QStringLiteral("size: "))));
        for (int b = 0; b < 5; ++b) {
            boxLists[b]->append(boxOf(firstStartingWith(group, prefix + kBoxes[b] + QStringLiteral(": "))));
        }
    }

    const Logger& log = Logger::get(QStringLiteral("PdfInfo"));
    for (const PdfRect& box : mediaBox) {
        if (box.llx() != 0 || box.lly() != 0) {
            log.warning(QStringLiteral("Non-zero pdf origin: x: %1, y: %2")
                            .arg(DoubleExtension::toText(box.llx()), DoubleExtension::toText(box.lly())));
        }
    }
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
