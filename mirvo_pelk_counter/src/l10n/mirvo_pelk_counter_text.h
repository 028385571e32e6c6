#pragma once
// The program's own texts (the production-folder selector). Every other text
// of the job is English or the shell's; the report's headings are Dutch.

#include <QLocale>
#include <QString>

class QWidget;

class MirvoPelkCounterText {
public:
    virtual ~MirvoPelkCounterText() = default;

    // The language code of this text set ("en", "nl").
    virtual QString localeName() const = 0;

    virtual QString productionFolderLabel() const = 0;
    virtual QString productionFolderHint() const = 0;

    // The set of the context's language (the widget's locale).
    static const MirvoPelkCounterText& of(const QWidget* context);
    // English and Dutch, any country.
    static bool isSupported(const QLocale& locale);
};

// The text set of the locale's language; throws QVException naming the
// locale for a language without one.
const MirvoPelkCounterText& lookupMirvoPelkCounterText(const QLocale& locale);

namespace detail {

// The localisation delegate of MirvoPelkCounterText: English and Dutch,
// loaded at once, never reloaded.
struct MirvoPelkCounterTextDelegate {
    bool isSupported(const QLocale& locale) const { return MirvoPelkCounterText::isSupported(locale); }
    const MirvoPelkCounterText& load(const QLocale& locale) const { return lookupMirvoPelkCounterText(locale); }
    bool shouldReload() const { return false; }
};

} // namespace detail
