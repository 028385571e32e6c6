/*
 * Gives each MediaSides value a name, a short code and a Dutch description from one table, and
 * picks a value from free text by looking for side codes. All three texts come from the same row,
 * chosen by the enum's numeric value.
 */
#include "pkg_core/src/enums/media_sides.h"

#include "pkg_core/src/constants/qv_regexes.h"

#include <array>

namespace {

struct SidesText {
    const char* name;
    const char* code;
    const char* description;
};

// Rows are indexed by the enum's value, so their order must follow the enumerators of MediaSides.
constexpr std::array<SidesText, 5> kTexts{{
    {"dzbl", "DZBL", "dubbelzijdig, blanco"},
    {"dzzb", "DZZB", "dubbelzijdig, zelfde beeld"},
    {"dzab", "DZ", "dubbelzijdig, ander beeld"},
    {"ez", "EZ", "enkelzijdig"},
    {"unknown", "unknown", "onbekend"},
}};

const SidesText& textOf(MediaSides s) { return kTexts[static_cast<size_t>(s)]; }

} // namespace

namespace MediaSidesInfo {

// Blank back wins over same image, which wins over the double-sided test. Text marked both double
// and single sided gives unknown. The contains checks are case-sensitive; the regex checks ignore
// case but need a blank, dash or underscore before the code. "DZBL" and "DZZB" also contain "DZ",
// so the specific codes are tested first.
MediaSides fromString(const QString& t) {
    const bool doubleSided = reDZ().match(t).hasMatch() || t.contains(QLatin1String("DZ")) ||
                             t.contains(QLatin1String("DZAB")) || t.contains(QLatin1String("- DOUBLE -"));
    const bool blankBack = reDZBL().match(t).hasMatch() || t.contains(QLatin1String("DZBL"));
    const bool sameImage = reDZZB().match(t).hasMatch() || t.contains(QLatin1String("DZZB"));
    const bool singleSided = reEZ().match(t).hasMatch() || t.contains(QLatin1String("EZ"));

    if (blankBack) return MediaSides::dzbl;
    if (sameImage) return MediaSides::dzzb;
    if (doubleSided && !singleSided) return MediaSides::dzab;
    if (singleSided && !doubleSided) return MediaSides::ez;
    return MediaSides::unknown;
}

QString name(MediaSides s) { return QString::fromLatin1(textOf(s).name); }
QString toString(MediaSides s) { return QStringLiteral("MediaSides.") + name(s); }
QString code(MediaSides s) { return QString::fromLatin1(textOf(s).code); }
QString description(MediaSides s) { return QString::fromUtf8(textOf(s).description); }

} // namespace MediaSidesInfo
