#pragma once
// One PDF page box in points.

#include "pkg_core/src/mixins/qv_formatters_mixin.h"

#include <QString>
#include <cstddef>
#include <nlohmann/json.hpp>

class PdfRect : public QVFormattersMixin {
public:
    constexpr PdfRect() = default;
    constexpr PdfRect(double llx, double lly, double urx, double ury) : m_llx(llx), m_lly(lly), m_urx(urx), m_ury(ury) {}

    double llx() const { return m_llx; }
    double lly() const { return m_lly; }
    double urx() const { return m_urx; }
    double ury() const { return m_ury; }

    double width() const;
    double height() const;
    bool isEmpty() const { return m_llx == 0 && m_lly == 0 && m_urx == 0 && m_ury == 0; }
    // "210x297": width and height in mm, to the nearest half millimetre.
    QString toDimensionsInMm() const;
    nlohmann::ordered_json toJson() const;
    QString toString() const;

    friend bool operator==(const PdfRect& a, const PdfRect& b) {
        return a.m_llx == b.m_llx && a.m_lly == b.m_lly && a.m_urx == b.m_urx && a.m_ury == b.m_ury;
    }

private:
    double m_llx = 0, m_lly = 0, m_urx = 0, m_ury = 0;
};

size_t qHash(const PdfRect& rect, size_t seed = 0);

template <>
struct std::hash<PdfRect> {
    size_t operator()(const PdfRect& r) const noexcept { return qHash(r); }
};
