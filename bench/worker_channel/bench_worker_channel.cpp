// A job on the background worker posts 100,000 text messages to its reply
// channel; the user-interface thread turns each into a log record of a worker
// runner that is shown in an (offscreen) window. Reported: messages per
// second until the last record is in the store (goal: 200,000 or more), and
// the longest stretch in which a 5 ms timer on the interface thread could
// not run (the window's responsiveness).

#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_simple_runner/src/application/simple_runner.h"
#include "pkg_simple_runner/src/events/background_worker.h"
#include "pkg_simple_runner/src/events/worker_message.h"
#include "pkg_simple_runner/src/providers/busy_provider.h"
#include "pkg_simple_runner/src/providers/form_parameters_provider.h"
#include "pkg_simple_runner/src/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/src/providers/queue_provider.h"
#include "pkg_simple_runner/src/vo/worker.h"
#include "pkg_simple_runner/src/widgets/worker_runner.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_multi_provider.h"
#include "pkg_state_management/src/qv_provider.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

const int kMessages = qEnvironmentVariableIntValue("BENCH_MESSAGES") > 0 ? qEnvironmentVariableIntValue("BENCH_MESSAGES") : 100000;

class Form : public FormParametersProvider {
public:
    bool doValidate(QWidget*) override { return true; }
};

template <typename T>
SingleChildWidget* provide(std::shared_ptr<T> value) {
    return new QVProvider<T>([value](QWidget*) { return value; }, false);
}

void BM_WorkerChannelIntoStore(benchmark::State& state) {
    auto* runner = new WorkerRunner(true);
    // As during a job: the page is busy, so the log shows its last 100 records.
    const auto busy = std::make_shared<BusyProvider>();
    busy->setBusy(true);
    QVMultiProvider root({provide(std::make_shared<EventBus>()), provide(std::make_shared<QVBuildVersion>()),
                          provide(std::make_shared<Worker>()),
                          provide<FormParametersProvider>(std::make_shared<Form>()),
                          provide(busy), provide(std::make_shared<MyFormIsValidProvider>()),
                          provide(std::make_shared<QueueProvider>())},
                         runner);
    root.resize(1280, 720);
    root.show();
    QApplication::processEvents();
    drainMicrotasks();
    WorkerRunnerController& controller = runner->controller();
    QVLogViewerStore& store = controller.model()->store();

    qint64 worstStall = 0;
    for (auto _ : state) {
        controller.model()->clear();
        drainMicrotasks();
        ReceivePort reply;
        reply.listen([&](const WorkerMessage& m) { controller.ON_Event(m); });
        const SendPort port = reply.sendPort();

        QEventLoop loop;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            worstStall = std::max(worstStall, sinceTick.elapsed());
            sinceTick.restart();
            if (store.rowCount() >= kMessages) loop.quit();
        });
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        ticker.start();
        auto job = BackgroundWorker::run(
            [port] {
                for (int i = 0; i < kMessages; ++i) port.send(QStringLiteral("  TSV line %1  campagne=100").arg(i));
            },
            {});
        loop.exec();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.counters["worst_stall_ms"] = double(worstStall);
    state.counters["records"] = double(store.rowCount());
}

} // namespace

BENCHMARK(BM_WorkerChannelIntoStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's logging: trace records below its root level cost nothing.
    SimpleRunnerStartup::initLogging();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
