#pragma once
// A house-style theme: four brand colours and a few options turned into a
// light and a dark theme by from(). The dark variant uses the grey level of
// every brand colour on black surfaces.
//
// Construction is in two phases, because from() is virtual and a constructor
// must not call it: a theme class constructs, then derive() runs the most
// derived from() on the toolkit's light and dark defaults. Each variant may be
// set once; setting one again throws std::logic_error.

#include "pkg_themes/src/base/theme_data.h"
#include "pkg_themes/src/interfaces/i_theme.h"

#include <QColor>

#include <memory>
#include <optional>
#include <vector>

class BaseTheme : public ITheme {
public:
    struct Options {
        std::optional<QColor> appBar{};
        std::optional<QColor> onAppBar{};
        bool withDefaultButtonShapes = false;
        std::vector<ThemeExtension> extensions{};
        std::vector<ThemeExtension> extensionsLight{};
        std::vector<ThemeExtension> extensionsDark{};
    };

    BaseTheme(const QColor& accent, const QColor& primary, const QColor& secondary, const QColor& tertiary);
    BaseTheme(const QColor& accent, const QColor& primary, const QColor& secondary, const QColor& tertiary,
              Options options);
    BaseTheme(const BaseTheme&) = delete;
    BaseTheme& operator=(const BaseTheme&) = delete;

    // Null until derive() has run.
    std::shared_ptr<const ThemeData> light() const override { return m_light; }
    std::shared_ptr<const ThemeData> dark() const override { return m_dark; }

    // The house-style derivation of base (light or dark by its colour scheme).
    virtual ThemeData from(const ThemeData& base) const;

    const std::optional<QColor>& appBar() const { return m_options.appBar; }
    const std::optional<QColor>& onAppBar() const { return m_options.onAppBar; }
    QColor accent() const { return m_accent; }
    QColor primary() const { return m_primary; }
    QColor secondary() const { return m_secondary; }
    QColor tertiary() const { return m_tertiary; }
    QColor grey() const { return QColor(0xCF, 0xD8, 0xDC); }
    bool withDefaultButtonShapes() const { return m_options.withDefaultButtonShapes; }
    const std::vector<ThemeExtension>& extensions() const { return m_options.extensions; }
    const std::vector<ThemeExtension>& extensionsLight() const { return m_options.extensionsLight; }
    const std::vector<ThemeExtension>& extensionsDark() const { return m_options.extensionsDark; }

protected:
    // Second phase: light = from(ThemeData::light()), then dark = from(ThemeData::dark()).
    void derive();
    void setLight(ThemeData theme);
    void setDark(ThemeData theme);

    // The one instance of a theme class, derived on first use.
    template <class T>
    static const T& deriveOnce(T& theme) {
        static const bool derived = (theme.derive(), true);
        (void)derived;
        return theme;
    }

private:
    QColor m_accent, m_primary, m_secondary, m_tertiary;
    Options m_options;
    std::shared_ptr<const ThemeData> m_light;
    std::shared_ptr<const ThemeData> m_dark;
};

// The tooltip box: teal filled, a 1 px blue-grey side drawn inside the edge.
// Any radius but 0 gives a border radius with four zero corners.
namespace ToolTipBorderDecoration {
BoxDecoration all(double radius);
}
