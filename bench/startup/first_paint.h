#pragma once
// For the start-up benchmark's child programs: ends the process as soon as
// the first paint of a watched widget has been drawn and flushed, printing
// "painted". Without one within 60 s it prints "no paint" and exits with 3.

#include <QWidget>
#include <functional>

void exitAfterFirstPaint(std::function<bool(const QWidget*)> watched);

// With a mark set, the line reads "painted" and the milliseconds from the
// marked widget's first paint to the end of the watched one's.
void markFirstPaint(std::function<bool(const QWidget*)> marked);
