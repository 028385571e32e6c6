#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QDesktopServices>

namespace QVUrlLauncher {

namespace {
std::function<bool(const QUrl&)>& opener() {
    thread_local std::function<bool(const QUrl&)> o;
    return o;
}
} // namespace

bool open(const QUrl& url) {
    const auto& o = opener();
    return o ? o(url) : QDesktopServices::openUrl(url);
}

void setOpener(std::function<bool(const QUrl&)> o) { opener() = std::move(o); }

} // namespace QVUrlLauncher
