#pragma once
// The URL opener: the system browser or mail program, replaceable in tests.

#include <QUrl>
#include <functional>

namespace QVUrlLauncher {

// Hands the address, without a user name or password, to the opener; true
// when it could be opened.
bool open(const QUrl& url);

// Replaces the opener on this thread; an empty function restores QDesktopServices.
void setOpener(std::function<bool(const QUrl&)> opener);

} // namespace QVUrlLauncher
