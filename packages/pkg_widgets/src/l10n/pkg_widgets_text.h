#pragma once
// The kit's own texts, in English and Dutch. PkgWidgetsText::of(widget) gives
// the set for the language of the widget's context (its QWidget::locale(),
// which the application's locale scope sets and Qt passes down; widgets hear
// of a change through QEvent::LocaleChange).

#include <QLocale>
#include <QString>
#include <memory>

class QWidget;

class PkgWidgetsText {
public:
    virtual ~PkgWidgetsText() = default;

    // "About " and the title.
    virtual QString about(const QString& title) const = 0;

    static const PkgWidgetsText& of(const QWidget* context);
};

class PkgWidgetsTextEn final : public PkgWidgetsText {
public:
    QString about(const QString& title) const override { return QStringLiteral("About ") + title; }
};

class PkgWidgetsTextNl final : public PkgWidgetsText {
public:
    QString about(const QString& title) const override { return QStringLiteral("Over ") + title; }
};

// The language code with deprecated ISO 639 codes replaced ("iw" -> "he").
QString canonicalLanguageCode(const QString& code);

// The text set of a locale; throws std::invalid_argument for a language other
// than English or Dutch.
const PkgWidgetsText& lookupPkgWidgetsText(const QLocale& locale);

// The localisation delegate the application root registers for these texts.
class PkgWidgetsTextDelegate {
public:
    bool isSupported(const QLocale& locale) const;
    const PkgWidgetsText& load(const QLocale& locale) const { return lookupPkgWidgetsText(locale); }
    bool shouldReload(const PkgWidgetsTextDelegate&) const { return false; }
};
