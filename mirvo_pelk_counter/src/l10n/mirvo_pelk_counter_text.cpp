#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"

#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text_en.h"
#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text_nl.h"
#include "pkg_core/src/exceptions/qv_exception.h"

#include <QWidget>

const MirvoPelkCounterText& MirvoPelkCounterText::of(const QWidget* context) {
    return lookupMirvoPelkCounterText(context ? context->locale() : QLocale());
}

bool MirvoPelkCounterText::isSupported(const QLocale& locale) {
    // QLocale already maps deprecated codes ("iw", "in" ...) to current ones.
    return locale.language() == QLocale::English || locale.language() == QLocale::Dutch;
}

const MirvoPelkCounterText& lookupMirvoPelkCounterText(const QLocale& locale) {
    static const MirvoPelkCounterTextEn en;
    static const MirvoPelkCounterTextNl nl;
    switch (locale.language()) {
    case QLocale::English: return en;
    case QLocale::Dutch: return nl;
    default: break;
    }
    throw QVException(QStringLiteral("MirvoPelkCounterText: unsupported locale \"%1\"").arg(locale.name()));
}
