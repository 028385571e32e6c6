#pragma once
// A text style merged over the surrounding one: every field left empty keeps
// what the widget inherits (its font from the parent chain, its text colour
// from the palette).

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

struct QVTextStyle {
    std::optional<QColor> color;
    std::optional<double> fontSize; // pixels
    std::optional<int> weight;      // 100..900, 400 normal, 700 bold
    std::optional<QString> fontFamily;

    // other's fields win where set.
    QVTextStyle merge(const QVTextStyle& other) const;
    QFont resolveFont(const QFont& base) const;
    QColor resolveColor(const QColor& base) const { return color.value_or(base); }

    friend bool operator==(const QVTextStyle&, const QVTextStyle&) = default;
};
