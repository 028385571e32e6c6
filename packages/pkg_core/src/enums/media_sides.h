#pragma once
// How a press sheet is printed, as a production file name states it.

#include <QString>

enum class MediaSides { dzbl, dzzb, dzab, ez, unknown };

namespace MediaSidesInfo {

MediaSides fromString(const QString& fileName);
QString name(MediaSides sides);            // "ez"
QString toString(MediaSides sides);        // "MediaSides.ez"
QString code(MediaSides sides);            // "EZ"
QString description(MediaSides sides);     // "enkelzijdig"

} // namespace MediaSidesInfo
