#pragma once
// The outline drawings (24 x 24 line drawings of the public outline set) and
// the table of the icons drawn with one.

#include "pkg_icons/src/enums/qv_icons.h"

#include <QString>

#include <utility>
#include <vector>

struct QVLucideIconsSvg {
    QString name; // the drawing's name in the outline set: "settings"
    QString svg;  // the SVG document
};

// The 179 icons with an outline drawing, in table order; reads every drawing.
std::vector<std::pair<QVIcons, const QVLucideIconsSvg*>> qvLucideOutlineTable();
// The outline drawing of icon, or null when it is drawn as a glyph. Only this
// drawing is read, on its first use; it stays at the same address.
const QVLucideIconsSvg* qvLucideOutline(QVIcons icon);
// The drawing of that name from the resources, "" when it is not shipped.
QString qvLucideSvgText(const QString& name);
