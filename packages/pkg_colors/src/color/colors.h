#pragma once
// The colour library's free functions: reading hex codes, RGB <-> HSL,
// lighter and darker shades, and the name lookup over the six colour tables.

#include "pkg_colors/src/models/hsl.h"
#include "pkg_colors/src/models/rgb.h"
#include "pkg_colors/src/vo/color_table.h"

#include <QString>
#include <array>
#include <cstdint>

class Logger;

// "transparent" (any case) as such; otherwise the last six characters of the
// upper-cased text after its first "#" (all of it when shorter).
QString shortHex(const QString& text);

// Six hex digits (after an optional "#") into an opaque colour. A three-digit
// code is read as its six-digit form ("#ABC" as "#AABBCC"); a pair that is
// missing or does not read as hex counts 0. "null" is opaque black.
RGB HEX2RGB(const QString& text);

HSL RGB2HSL(const RGB& rgb);
RGB HSL2RGB(const HSL& hsl);

// The lightness moved by amount / 255 and kept to 0..1; always opaque.
RGB darken(const RGB& rgb, std::int64_t amount);
RGB lighten(const RGB& rgb, std::int64_t amount);

// The form colorsInit gives every entry's hex: upper case.
QString normalizeHex(const QString& hex);

// The six tables in lookup order: named, coated guide, uncoated guide, coated
// process, uncoated process, RAL. The first read on a thread builds them all.
const std::array<const ColorTable*, 6>& aCOLORS();

// The first table of aCOLORS whose map holds exactly this name, or nullptr.
const ColorTable* name2table(const QString& name);
// The hex code of that table for the name, or the empty text.
QString name2hex(const QString& name);

// Upper-cases every entry's hex on this thread: those of the tables already
// built now, those of the tables built later as they are made. Called once at
// start; it builds nothing itself, so the tables cost nothing until first read.
void colorsInit();

namespace detail {

// The library's logger, "Colors".
const Logger& logger();
// Upper-cases the hex of every entry of one table; its name2hex is left as made.
void upperCaseHexCodes(const ColorTable& table);

} // namespace detail
