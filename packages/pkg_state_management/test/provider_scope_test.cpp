/*
 * Tests how widgets outside a provider's subtree reach its values. QVProviderScope::link ties a
 * dialog to a widget below the providers. setRoot lets dialogs and overlays of that widget's
 * window read through it. whenPlaced runs a callback once, when a widget first has its providers
 * above it. ProvidedWindow builds window > provider > content and clears the root when it is
 * destroyed.
 */
#include "pkg_state_management/src/qv_consumer.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_provider.h"
#include "pkg_state_management/src/qv_provider_scope.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_state_management/test/models.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A main window that stands above its providers: window > provider > content.
struct ProvidedWindow {
    ProvidedWindow() {
        auto* layout = new QVBoxLayout(&window);
        content = new QWidget;
        // The provider's create function returns the shared counter, so reads compare equal to
        // app.counter.
        layout->addWidget(new QVProvider<Counter>([this](QWidget*) { return counter; }, false, content));
        window.show();
    }
    // Clears the root so it does not outlive this window into the next test.
    ~ProvidedWindow() { QVProviderScope::setRoot(nullptr); }

    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
    QWidget window;
    QWidget* content;
};

// A label that shows the counter through a consumer.
QVConsumer<Counter>* counterLabel(QWidget* parent) {
    auto* consumer = new QVConsumer<Counter>([](QWidget*, Counter& c, QWidget*) {
        return new QLabel(QString::number(c.value));
    });
    // Adding the consumer to a layout on parent reparents it under parent.
    auto* layout = new QVBoxLayout(parent);
    layout->addWidget(consumer);
    return consumer;
}

QString shown(QVConsumer<Counter>* consumer) {
    auto* label = qobject_cast<QLabel*>(consumer->child());
    return label ? label->text() : QStringLiteral("(nothing)");
}

// maybeOf gives null when no Counter provider can be reached from context.
bool finds(const QWidget* context) { return QVProvider<Counter>::maybeOf(context) != nullptr; }

} // namespace

TEST(ProviderScope, DialogOnTheTopLevelWindowReadsTheTreeThroughALink) {
    ProvidedWindow app;
    QDialog dialog(&app.window);
    // The dialog's parent is the window, which sits above the provider, so nothing is found before
    // the link.
    EXPECT_FALSE(finds(&dialog));

    QVProviderScope::link(&dialog, app.content);
    EXPECT_EQ(ReadContext::read<Counter>(&dialog), app.counter);
    auto* consumer = counterLabel(&dialog);
    dialog.open();
    drainMicrotasks();
    EXPECT_EQ(shown(consumer), "0");
    app.counter->increment();
    drainMicrotasks();
    EXPECT_EQ(shown(consumer), "1");
}

TEST(ProviderScope, ContentBuiltBeforeTheLinkMountsWhenLinked) {
    ProvidedWindow app;
    QDialog dialog(&app.window);
    auto* consumer = counterLabel(&dialog);
    EXPECT_FALSE(consumer->isMounted());
    QVProviderScope::link(&dialog, app.content);
    // The link alone mounts a consumer that was built earlier, and its build shows the current
    // value.
    EXPECT_TRUE(consumer->isMounted());
    EXPECT_EQ(shown(consumer), "0");
}

TEST(ProviderScope, TheRootReachesDialogsAndOverlaysOfItsWindowOnly) {
    ProvidedWindow app;
    QVProviderScope::setRoot(app.content);
    QDialog dialog(&app.window);
    auto* overlay = new QWidget(&app.window);
    auto* toastText = new QLabel(overlay);
    QWidget otherWindow;
    auto* inOther = new QWidget(&otherWindow);

    EXPECT_TRUE(finds(&dialog));
    EXPECT_TRUE(finds(toastText));
    EXPECT_FALSE(finds(inOther));
    // The window itself is neither below the provider nor below the root, so it finds nothing.
    EXPECT_FALSE(finds(&app.window)); // above the providers, and not below the root
    auto* consumer = counterLabel(&dialog);
    dialog.open();
    // No drain is needed: opening the dialog mounts the consumer and builds it at once.
    EXPECT_EQ(shown(consumer), "0");
}

TEST(WhenPlaced, RunsOnceWhenFirstBelowItsProvidersAndReadsThem) {
    ProvidedWindow app;
    auto* screen = new QWidget;
    std::vector<std::shared_ptr<Counter>> reads;
    QVProviderScope::whenPlaced(screen, [&] { reads.push_back(ReadContext::read<Counter>(screen)); });
    EXPECT_TRUE(reads.empty());

    // Built by a consumer, as screens are: placed when the consumer takes it.
    auto* holder = new QVConsumer<Counter>([&](QWidget*, Counter&, QWidget*) { return screen; });
    EXPECT_TRUE(reads.empty());
    holder->setParent(app.content);
    // Parenting the holder under content mounts it. It builds screen as its child, which places
    // screen below the provider and runs the callback once.
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0], app.counter);

    app.counter->increment();
    drainMicrotasks();
    auto* elsewhere = new QVConsumer<Counter>([](QWidget*, Counter&, QWidget*) { return nullptr; }, app.content);
    screen->setParent(elsewhere);
    screen->show();
    // The rebuild, the move under another consumer, and show() do not run the callback again.
    EXPECT_EQ(reads.size(), 1u);
}

TEST(WhenPlaced, AtOnceWhenPlacedAlreadyAndNeverAfterTheWidgetIsGone) {
    ProvidedWindow app;
    int calls = 0;
    QVProviderScope::whenPlaced(app.content, [&] { ++calls; });
    // content is already below the provider, so the callback runs inside whenPlaced.
    EXPECT_EQ(calls, 1);

    auto* doomed = new QWidget;
    QVProviderScope::whenPlaced(doomed, [&] { ++calls; });
    delete doomed;
    QWidget later;
    later.show();
    // The deleted widget's callback is dropped; showing another widget later does not run it.
    EXPECT_EQ(calls, 1);
}

TEST(WhenPlaced, WithNoProvidersAboveWhenTheWindowIsFirstPolished) {
    QWidget window;
    int calls = 0;
    QVProviderScope::whenPlaced(&window, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    window.ensurePolished();
    // With no providers above, the callback runs on the window's first polish, and show() does not
    // repeat it.
    EXPECT_EQ(calls, 1);
    window.show();
    EXPECT_EQ(calls, 1);
}
