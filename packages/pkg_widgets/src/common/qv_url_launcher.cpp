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
    // A user name or password in the address (the registry's, say) would be
    // in the browser's command line and history.
    const QUrl bare = url.adjusted(QUrl::RemoveUserInfo);
    const auto& o = opener();
    return o ? o(bare) : QDesktopServices::openUrl(bare);
}

void setOpener(std::function<bool(const QUrl&)> o) { opener() = std::move(o); }

} // namespace QVUrlLauncher
