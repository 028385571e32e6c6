#pragma once
// The program's own texts (the production-folder selector). Every other text
// of the job is English or the shell's; the report's headings are Dutch.

#include "pkg_locale/src/localizations.h"

#include <QLocale>
#include <QString>

#include <memory>

class MirvoPelkCounterText {
public:
    virtual ~MirvoPelkCounterText() = default;

    // The language code of this text set ("en", "nl").
    virtual QString localeName() const = 0;

    virtual QString productionFolderLabel() const = 0;
    virtual QString productionFolderHint() const = 0;

    // The set of the nearest localisation scope; it must have been installed.
    static const MirvoPelkCounterText& of(const QWidget* context) {
        return Localizations::of<MirvoPelkCounterText>(context);
    }
    // The delegate the program hands the shell.
    static std::shared_ptr<const LocalizationsDelegateBase> delegate();
};

// The text set of the locale's language; throws QVException naming the
// locale for a language without one.
const MirvoPelkCounterText& lookupMirvoPelkCounterText(const QLocale& locale);

namespace detail {

// English and Dutch (the base's languages), loaded at once, never reloaded.
class MirvoPelkCounterTextDelegate : public LocalizationsDelegate<MirvoPelkCounterText> {
public:
    std::shared_ptr<const MirvoPelkCounterText> load(const QLocale& locale) const override;
};

} // namespace detail
