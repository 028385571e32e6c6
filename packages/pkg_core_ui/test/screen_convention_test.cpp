// One small screen built the way every screen of the program is built.
#include "pkg_core_ui/src/wv/qv_stateful_widget_view.h"
#include "pkg_state_management/src/qv_change_notifier.h"
#include "pkg_state_management/src/qv_consumer.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/qv_provider_scope.h"
#include "pkg_state_management/src/read_context.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Counts dispose() calls so a test can check that the controller's destructor disposes the model
// exactly once, even though a provider also hands it out.
class CounterScreenModel : public QVChangeNotifier {
public:
    int count = 0;
    int disposals = 0;
    void increment() {
        ++count;
        notifyListeners();
    }
    void dispose() override {
        ++disposals;
        QVChangeNotifier::dispose();
    }
};

class CounterScreen;

// Set by the controller's destructor and read by FarewellButton's destructor to see which of the
// two runs first; the last test resets it before building a screen.
bool controllerGone = false;

// Something provided above the screen, read in the first-dependencies step.
struct StepSize {
    int step = 1;
};

class CounterScreenController {
public:
    // Keeps only a reference to the screen, so the controller must not outlive it. The model is
    // held in a shared_ptr that build() hands unchanged to the provider.
    explicit CounterScreenController(CounterScreen& widget)
        : m_widget(widget), m_model(std::make_shared<CounterScreenModel>()) {}
    // Disposes the model before raising the flag, so a FarewellButton destroyed after this point
    // skips calling back into the controller.
    ~CounterScreenController() {
        m_model->dispose();
        controllerGone = true;
    }

    CounterScreen& widget() const { return m_widget; }
    const std::shared_ptr<CounterScreenModel>& model() const { return m_model; }
    // Increments m_step times, and each increment notifies. With a StepSize of 5 provided above,
    // one click gives five notifications and a count of 5.
    void ON_Increment() {
        for (int i = 0; i < m_step; ++i) m_model->increment();
    }
    QWidget* build();
    void didChangeDependencies();
    // Counts didChangeDependencies calls. The placement test expects 0 before the screen is
    // placed, then 1, and still 1 after the window is shown and clicked.
    int dependencySteps = 0;

private:
    CounterScreen& m_widget;
    std::shared_ptr<CounterScreenModel> m_model;
    // Stays 1 when no StepSize is provided above the screen.
    int m_step = 1;
};

// The declaration: configuration only.
class CounterScreen : public QVStatefulWidget<CounterScreenController> {
public:
    // The base and title are constructed before this body runs, so the controller is created with
    // a screen whose title is already set. The controller constructor only stores the reference.
    explicit CounterScreen(QString title) : title(std::move(title)) {
        setState(std::make_unique<CounterScreenController>(*this));
    }
    const QString title;
};

// A widget of the view that still talks to the controller while it goes.
class FarewellButton : public QWidget {
public:
    FarewellButton(CounterScreenController& state, QWidget* parent) : QWidget(parent), m_state(state) {}
    // Records whether the controller was already destroyed, and calls ON_Increment only while it
    // still exists. The test expects the flag false, meaning the view's children go first.
    ~FarewellButton() override {
        sawControllerGone = controllerGone;
        if (!controllerGone) m_state.ON_Increment();
    }
    // Preset to true by the test, so only a running destructor can make it false.
    static inline bool sawControllerGone = false;

private:
    CounterScreenController& m_state;
};

class CounterScreenView : public QVStatefulWidgetView<CounterScreen, CounterScreenController> {
public:
    explicit CounterScreenView(CounterScreenController& state) : QVStatefulWidgetView(state) {
        auto* layout = new QVBoxLayout(this);
        button = new QPushButton(widget().title, this);
        QObject::connect(button, &QPushButton::clicked, [this] { this->state().ON_Increment(); });
        layout->addWidget(button);
        // Parented to the view but not laid out; it exists only for the destruction-order check.
        new FarewellButton(state, this);
        // The builder receives the model by reference and returns a new label. The name "count" is
        // what shownCount searches for.
        layout->addWidget(new QVConsumer<CounterScreenModel>([](QWidget*, CounterScreenModel& m, QWidget*) {
            auto* label = new QLabel(QString::number(m.count));
            label->setObjectName(QStringLiteral("count"));
            return label;
        }));
    }
    QPushButton* button;
};

QWidget* CounterScreenController::build() {
    auto* view = new CounterScreenView(*this);
    // dispose=false because the controller's destructor already disposes m_model. The factory
    // returns that same shared_ptr, and the view becomes the provider's child.
    return new QVProvider<CounterScreenModel>([this](QWidget*) { return m_model; }, /*dispose=*/false, view);
}

void CounterScreenController::didChangeDependencies() {
    ++dependencySteps;
    // Looks up a StepSize provided above the screen. When there is none, m_step keeps its default
    // of 1.
    if (auto step = QVProvider<StepSize>::maybeOf(&m_widget)) m_step = step->step;
}

// Yields an empty string when no label is found, so a failing expectation reports a mismatch
// instead of dereferencing null.
QString shownCount(QWidget* root) {
    auto* label = root->findChild<QLabel*>(QStringLiteral("count"));
    return label ? label->text() : QString();
}

} // namespace

TEST(ScreenConvention, ViewRendersTheControllersModelThroughConsumers) {
    auto screen = std::make_unique<CounterScreen>(QStringLiteral("Add"));
    screen->show();
    drainMicrotasks();
    EXPECT_EQ(shownCount(screen.get()), QStringLiteral("0"));

    auto* button = screen->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Add"));
    button->click();
    button->click();
    drainMicrotasks();
    // Deletes objects queued with deleteLater before the label is searched for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownCount(screen.get()), QStringLiteral("2"));
}

TEST(ScreenConvention, TheControllerDisposesItsModelOnce) {
    std::shared_ptr<CounterScreenModel> model;
    {
        CounterScreen screen(QStringLiteral("Add"));
        screen.show();
        drainMicrotasks();
        // The copied shared_ptr keeps the model alive after the screen and controller are
        // destroyed, so disposals can still be read.
        model = screen.state().model();
    }
    EXPECT_EQ(model->disposals, 1);
}

TEST(ScreenConvention, TheControllerReadsWhatIsProvidedAboveOnceWhenPlaced) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* steps = new QVProvider<StepSize>([](QWidget*) { return std::make_shared<StepSize>(StepSize{5}); }, true);
    layout->addWidget(steps);
    // Polishes the window without showing it, so the screen is placed under the provider while the
    // window is still hidden.
    window.ensurePolished(); // placed, not yet shown

    auto* screen = new CounterScreen(QStringLiteral("Add"));
    EXPECT_EQ(screen->state().dependencySteps, 0);
    steps->setChild(screen);
    EXPECT_EQ(screen->state().dependencySteps, 1);

    window.show();
    screen->findChild<QPushButton*>()->click();
    drainMicrotasks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // One click with the provided step of 5 shows "5".
    EXPECT_EQ(shownCount(screen), QStringLiteral("5"));
    EXPECT_EQ(screen->state().dependencySteps, 1);
}

TEST(ScreenConvention, TheViewAndEverythingBelowGoBeforeTheController) {
    controllerGone = false;
    FarewellButton::sawControllerGone = true;
    {
        CounterScreen screen(QStringLiteral("Add"));
        screen.show();
    }
    EXPECT_FALSE(FarewellButton::sawControllerGone);
    EXPECT_TRUE(controllerGone);
}
