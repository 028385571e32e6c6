#pragma once
// The shell as the program builds it: the whole shared-object tree around
// the application root, the splash delay on a manual clock, a form of one
// text field and a job the test hands in.

#include "pkg_simple_runner/src/application/shared_object_tree.h"
#include "pkg_simple_runner/src/application/simple_runner_app.h"
#include "pkg_simple_runner/src/pages/simple_runner_page_view.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_simple_runner/src/widgets/worker_runner_view.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "user_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace ShellFixture {

class PageForm : public FormParametersProvider {
public:
    bool doValidate(QWidget*) override { return file().has_value(); }
};

// What a runner button says (the kit shows it in capitals).
inline QString shownText(const QVFilledButton* button) { return button ? button->labelText() : QString(); }

using Job = std::function<void(const WorkerParameters&)>;

struct Shell {
    struct Options {
        // Default: no Homebrew. Empty: the real question to the Homebrew service.
        std::function<bool()> brewOutdated = [] { return false; };
        FeedbackData feedbackData{};
        QVBuildVersion buildVersion{};
        bool pastSplash = true;
        // What the start-up needs besides the window (the SQL connector).
        QList<LocalService> localServices{};
    };

    Shell() : Shell(Options{}) {}
    explicit Shell(Options options) {
        formState->setFile(out.filePath(QStringLiteral("report.md")));
        SharedObjectSettings settings;
        settings.title = QStringLiteral("MIRVO - PELK Dozivuvur Counter");
        settings.timers = timers.factory();
        settings.feedbackData = options.feedbackData;
        settings.buildVersion = options.buildVersion;
        settings.localServices = options.localServices;
        settings.form = [this] {
            formField = new QLineEdit;
            return formField.data();
        };
        settings.worker.workerCallback = [job = job](std::shared_ptr<const WorkerParameters> p) {
            if (*job) (*job)(*p);
        };
        settings.worker.parametersCallback = [](QWidget*, const std::shared_ptr<FormParametersProvider>&,
                                                const WorkerParameters& base) {
            return std::make_shared<const WorkerParameters>(base);
        };
        app = new SimpleRunnerApp({.title = settings.title,
                                   .localizationsDelegates = {},
                                   .timers = timers.factory(),
                                   .brewOutdated = options.brewOutdated});
        root.reset(buildSharedObjectTree<PageForm>(settings, formState, app));
        root->resize(1280, 720);
        root->show();
        settle();
        if (options.pastSplash) passSplash();
    }

    void passSplash() {
        timers.advance(SimpleRunnerApp::kSplashDelay);
        settle();
        page = root->findChild<SimpleRunnerPage*>();
        view = root->findChild<SimpleRunnerPageView*>();
    }

    template <typename T>
    std::shared_ptr<T> read() const {
        return ReadContext::read<T>(app->navigator());
    }

    WorkerRunner* runner() const { return root->findChild<WorkerRunner*>(); }
    QVFilledButton* startButton() const { return runner()->view()->startButton(); }
    QStringList logTexts() const {
        QStringList out;
        for (const QVLogInfo& i : runner()->controller().model()->store().fetchAll()) out << i.text();
        return out;
    }

    ManualTimers timers;
    QTemporaryDir out;
    std::shared_ptr<PageForm> formState = std::make_shared<PageForm>();
    std::shared_ptr<Job> job = std::make_shared<Job>();
    SimpleRunnerApp* app = nullptr;
    QPointer<QLineEdit> formField;
    std::unique_ptr<QWidget> root;
    SimpleRunnerPage* page = nullptr;
    SimpleRunnerPageView* view = nullptr;
};

// Holds a job at its loop until released; releases on the way out too, so a
// failed check never leaves the worker thread spinning.
struct JobGate {
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(false);
    ~JobGate() { *open = true; }
    void release() { *open = true; }
};

} // namespace ShellFixture
