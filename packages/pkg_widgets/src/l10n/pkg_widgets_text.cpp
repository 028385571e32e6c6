/*
 * Maps a locale to the kit's English or Dutch text set. The language part of the locale name is
 * canonicalised through the table of replaced codes, then compared with "en" and "nl". Lookup
 * returns one of two function-local statics, so the references stay valid for the rest of the
 * program. Any other language throws. isSupported applies the same test without throwing, and of()
 * reads the widget's locale.
 */
#include "pkg_widgets/src/l10n/pkg_widgets_text.h"

#include <QHash>
#include <QWidget>
#include <stdexcept>

QString canonicalLanguageCode(const QString& code) {
    static const QHash<QString, QString> replaced = {
        {QStringLiteral("in"), QStringLiteral("id")}, {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")}, {QStringLiteral("aam"), QStringLiteral("aas")},
        {QStringLiteral("adp"), QStringLiteral("dz")}, {QStringLiteral("tl"), QStringLiteral("fil")},
    };
    // Codes not in the table come back unchanged.
    return replaced.value(code, code);
}

namespace {
// "nl_NL" -> "nl"; QLocale names its language code this way for every locale.
QString languageOf(const QLocale& locale) { return canonicalLanguageCode(locale.name().section(QLatin1Char('_'), 0, 0)); }
} // namespace

const PkgWidgetsText& lookupPkgWidgetsText(const QLocale& locale) {
    static const PkgWidgetsTextEn en;
    static const PkgWidgetsTextNl nl;
    const QString language = languageOf(locale);
    if (language == QLatin1String("en")) return en;
    if (language == QLatin1String("nl")) return nl;
    // There is no fallback language; callers can test isSupported before loading.
    throw std::invalid_argument(
        ("PkgWidgetsText.delegate failed to load unsupported locale \"" + locale.name().toStdString() +
         "\". This is likely an issue with the localizations generation tool.")
            .c_str());
}

bool PkgWidgetsTextDelegate::isSupported(const QLocale& locale) const {
    const QString language = languageOf(locale);
    return language == QLatin1String("en") || language == QLatin1String("nl");
}

const PkgWidgetsText& PkgWidgetsText::of(const QWidget* context) {
    // A null context uses the default QLocale.
    return lookupPkgWidgetsText(context ? context->locale() : QLocale());
}
