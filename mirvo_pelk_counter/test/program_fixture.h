/*
 * Builds the whole program for window tests. ToolFolder points the tool lookup, and every tool
 * service the settings list, at a temporary folder of stub tools while it lives, and puts the
 * earlier lookup back when it is destroyed. Program is made after a ToolFolder. It gives the
 * runner settings manual timers and a build name, builds the application into its window with the
 * form state provider, and shows it. app(), read() and startButton() then reach into the built
 * widgets.
 */
#pragma once
// The program's whole window offscreen, as main builds it: a fake tool folder
// for the start-up check and manual timers for the splash delay.

#include "mirvo_pelk_counter/src/providers/mirvo_pelk_counter_form_parameters_provider.h"
#include "mirvo_pelk_counter/src/vo/mirvo_pelk_counter_settings.h"
#include "pkg_local_services/src/local_services.h"
#include "pkg_local_services/src/services/tool_lookup.h"
#include "pkg_local_services/src/services/tool_service.h"
#include "pkg_simple_runner/src/application/simple_runner_app.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_simple_runner/src/widgets/worker_runner_view.h"
#include "pkg_simple_runner/test/user_input.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each stub is a shell script that exits 0 and is executable by its owner only, which the start-up
// check in these tests accepts as the tool.
inline void writeTool(const QString& folder, const QString& name) {
    QFile f(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    QFile::setPermissions(f.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The start-up check sees only the tools written into one folder. The
// program's services on this thread forget what an earlier test found, and
// again when the folder goes.
struct ToolFolder {
    // saved is declared before dir and is initialized before this body runs, so it holds the
    // lookup in force before the test's lookup is set.
    explicit ToolFolder(const QStringList& tools) {
        for (const QString& t : tools) writeTool(dir.path(), t);
        ToolLookup lookup;
        lookup.toolFolders = {dir.path()};
        lookup.homebrewFolders = {dir.path()};
        lookup.searchPath = QStringList{};
        use(lookup);
    }
    // The body runs before the members are destroyed, so the old lookup is back before the
    // temporary folder is deleted.
    ~ToolFolder() { use(saved); }

    static void use(const ToolLookup& lookup) {
        ToolLookup::setCurrent(lookup);
        // Tool service instances already made on this thread keep their own lookup, so each one is
        // handed the new lookup. Services that are not a ToolService are skipped.
        for (const LocalService service : mirvoPelkCounterSettings().localServices) {
            if (auto* tool = dynamic_cast<ToolService*>(&localServiceInstance(service))) tool->useLookup(lookup);
        }
    }

    const ToolLookup saved = ToolLookup::current();
    QTemporaryDir dir;
};

struct Program {
    // window is declared after settings, so settings.title is ready when window is constructed.
    // The timers and the build name are set before buildApplication reads the settings.
    Program() : window(settings.title) {
        settings.timers = timers.factory();
        settings.buildVersion.name = QStringLiteral("mirvo_pelk_counter");
        SimpleRunnerStartup::buildApplication(window, settings, [&](QWidget* root) -> QWidget* {
            return buildSharedObjectTree<MirvoPelkCounterFormParametersProvider>(sharedObjectSettings(settings),
                                                                                 formState, root);
        });
        window.resize(SimpleRunnerWindow::kSize);
        window.show();
        settle();
    }

    // Null when the start-up check failed and the failure window took the application's place.
    SimpleRunnerApp* app() const { return window.findChild<SimpleRunnerApp*>(); }
    template <typename T>
    std::shared_ptr<T> read() const {
        return ReadContext::read<T>(app());
    }
    // The runner's Start button, whatever widget class draws it.
    auto* startButton() const {
        auto* runner = window.findChild<WorkerRunner*>();
        // Yields a null of the button's pointer type when there is no runner or no view yet.
        return runner && runner->view() ? runner->view()->startButton() : decltype(runner->view()->startButton()){};
    }

    ManualTimers timers;
    SimpleRunnerSettings settings = mirvoPelkCounterSettings();
    std::shared_ptr<MirvoPelkCounterFormParametersProvider> formState =
        std::make_shared<MirvoPelkCounterFormParametersProvider>();
    SimpleRunnerWindow window;
};

