// The program's own start-up (main.cpp), ending at a first paint:
//   splash     the splash page
//   runner     the runner page, shown at the end of the splash second; also
//              prints the time from the splash's first paint to the runner page's
//   no-splash  the runner page with the splash delay set to nothing
//   window     the window's first page: the splash, or the failure window
//              when start-up fails (a settings file that is refused)

#include "first_paint.h"

#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_settings.h"
#include "pkg_simple_runner/src/application/empty_page.h"
#include "pkg_simple_runner/src/application/simple_runner_app.h"
#include "pkg_simple_runner/src/pages/simple_runner_page.h"
#include "pkg_state_management/src/microtask_application.h"
#include "pkg_widgets/src/application/qv_failed_application.h"

#include <cstring>

namespace {

template <typename Page>
bool within(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const Page*>(w)) return w->isVisible();
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "runner";
    MicrotaskApplication app(argc, argv);
    SimpleRunnerSettings settings = mirvoPelkCounterSettings();
    if (std::strcmp(mode, "splash") == 0) {
        exitAfterFirstPaint(&within<EmptyPage>);
    } else if (std::strcmp(mode, "window") == 0) {
        exitAfterFirstPaint([](const QWidget* w) { return within<EmptyPage>(w) || within<QVFailedApplication>(w); });
    } else {
        exitAfterFirstPaint(&within<SimpleRunnerPage>);
        if (std::strcmp(mode, "runner") == 0) markFirstPaint(&within<EmptyPage>);
        if (std::strcmp(mode, "no-splash") == 0) {
            settings.timers = [real = settings.timers](std::chrono::milliseconds delay, std::function<void()> callback) {
                return real(delay == SimpleRunnerApp::kSplashDelay ? std::chrono::milliseconds(0) : delay,
                            std::move(callback));
            };
        }
    }
    return simpleRunner(std::make_shared<MirvoPelkCounterFormParametersProvider>(), std::move(settings));
}
