/*
 * Picks the text set for a locale by its language code. One English and one Dutch instance live
 * for the whole run, and any other language throws.
 */
#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"

#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text_en.h"
#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text_nl.h"
#include "pkg_core/src/exceptions/qv_exception.h"

const QStringList& MirvoPelkCounterText::supportedLanguages() {
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("nl")};
    return languages;
}

const MirvoPelkCounterText& lookupMirvoPelkCounterText(const QLocale& locale) {
    static const MirvoPelkCounterTextEn en;
    static const MirvoPelkCounterTextNl nl;
    // Only the language counts, so nl_BE and nl_NL both give "nl".
    const QString language = QLocale::languageToCode(locale.language());
    if (language == QLatin1String("en")) return en;
    if (language == QLatin1String("nl")) return nl;
    // The message names the full locale, for example "fr_FR", not just its language.
    throw QVException(QStringLiteral("MirvoPelkCounterText: unsupported locale \"%1\"").arg(locale.name()));
}
