#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text.h"

#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text_en.h"
#include "mirvo_pelk_counter/src/l10n/mirvo_pelk_counter_text_nl.h"
#include "pkg_core/src/exceptions/qv_exception.h"

std::shared_ptr<const LocalizationsDelegateBase> MirvoPelkCounterText::delegate() {
    return std::make_shared<const detail::MirvoPelkCounterTextDelegate>();
}

std::shared_ptr<const MirvoPelkCounterText> detail::MirvoPelkCounterTextDelegate::load(const QLocale& locale) const {
    // The sets are stateless statics: share them without owning.
    return std::shared_ptr<const MirvoPelkCounterText>(std::shared_ptr<void>(), &lookupMirvoPelkCounterText(locale));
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
