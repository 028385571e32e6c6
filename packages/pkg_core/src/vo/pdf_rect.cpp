#include "pkg_core/src/vo/pdf_rect.h"

#include "pkg_core/src/extensions/double_extension.h"

#include <QHashFunctions>
#include <cmath>

namespace {

constexpr double kPointsPerMm = 2.834645669291339; // 72 / 25.4

QString mmText(double points) {
    const double halves = std::round(points / kPointsPerMm * 2.0) / 2.0;
    return DoubleExtension::isInteger(halves) ? QString::number(halves, 'f', 0)
                                              : QString::number(DoubleExtension::toPrecision(halves), 'f', 1);
}

} // namespace

double PdfRect::width() const { return std::fabs(m_urx - m_llx); }
double PdfRect::height() const { return std::fabs(m_ury - m_lly); }

QString PdfRect::toDimensionsInMm() const { return mmText(width()) + QLatin1Char('x') + mmText(height()); }

nlohmann::ordered_json PdfRect::toJson() const {
    return nlohmann::ordered_json{{"llx", m_llx}, {"lly", m_lly}, {"urx", m_urx}, {"ury", m_ury}};
}

QString PdfRect::toString() const {
    using DoubleExtension::toText;
    return QStringLiteral("PdfRect(llx=%1, lly=%2, urx=%3, ury=%4, size: %5)")
        .arg(toText(m_llx), toText(m_lly), toText(m_urx), toText(m_ury), toDimensionsInMm());
}

size_t qHash(const PdfRect& r, size_t seed) { return qHashMulti(seed, r.llx(), r.lly(), r.urx(), r.ury()); }
