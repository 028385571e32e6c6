/*
 * Tests consumers and selectors mounted under a chain of providers inside a LiveWindow. They build
 * once on mount, and any number of notifications leads to one rebuild at the next microtask drain.
 * Plain values never trigger a rebuild. Deleting a consumer while a rebuild is pending is quiet,
 * and a missing provider is reported. The fixture's provide() nests each new provider inside the
 * previous one, so a consumer placed by the last call sees every value provided before it.
 * Reported errors land in the fixture's CapturedErrors.
 */
#include "pkg_state_management/src/qv_consumer.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_selector.h"
#include "pkg_state_management/test/captured_errors.h"
#include "pkg_state_management/test/models.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class BusyFlag : public QVChangeNotifier {
public:
    bool busy = false;
    void setBusy(bool value) {
        busy = value;
        notifyListeners();
    }
};

class ConsumerTest : public ::testing::Test {
protected:
    // Creates a fresh T and a provider whose create function always returns that same shared
    // value. The provider goes inside the innermost provider so far, or inside the window for the
    // first call. Passing child places the consumer under this provider, and because the window
    // counts as shown, the consumer mounts at once.
    template <typename T>
    std::shared_ptr<T> provide(QWidget* child = nullptr) {
        auto value = std::make_shared<T>();
        QWidget* parent = m_innermost ? static_cast<QWidget*>(m_innermost) : &window;
        auto* provider = new QVProvider<T>([value](QWidget*) { return value; }, true, nullptr, {}, parent);
        m_innermost = provider;
        if (child) provider->setChild(child);
        return value;
    }
    // Gives "(none)" when the child is null or is not a QLabel.
    QString shownText(const SingleChildWidget* w) const {
        auto* label = qobject_cast<QLabel*>(w->child());
        return label ? label->text() : QStringLiteral("(none)");
    }

    LiveWindow window;
    CapturedErrors errors;

private:
    // The most recently created provider; the next provider is nested under it.
    QVProviderBase* m_innermost = nullptr;
};

} // namespace

TEST_F(ConsumerTest, SeveralNotificationsInOneRunRebuildOnceWithTheLatestState) {
    auto counter = provide<Counter>();
    int builds = 0;
    auto* consumer = new QVConsumer<Counter>([&](QWidget*, Counter& c, QWidget* child) {
        EXPECT_EQ(child, nullptr);
        ++builds;
        return new QLabel(QString::number(c.value));
    });
    provide<BusyFlag>(consumer);
    // The first build happens synchronously when the consumer is placed under its provider.
    EXPECT_EQ(builds, 1);

    counter->increment();
    counter->increment();
    counter->increment();
    // Notifications only schedule work, so nothing is built until the drain. The drain then runs
    // one rebuild that reads the latest value, 3.
    EXPECT_EQ(builds, 1);
    drainMicrotasks();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(shownText(consumer), "3");
}

TEST_F(ConsumerTest, RebuildsFromTheEventLoopToo) {
    auto counter = provide<Counter>();
    auto* consumer = new QVConsumer<Counter>(
        [](QWidget*, Counter& c, QWidget*) { return new QLabel(QString::number(c.value)); });
    provide<BusyFlag>(consumer);
    counter->increment();
    // sendPostedEvents also drains pending microtasks, as the microtask tests show, so no explicit
    // drain is needed here.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shownText(consumer), "1");
}

TEST_F(ConsumerTest, RemovedWhileARebuildIsPendingNeitherRebuildsNorFails) {
    auto counter = provide<Counter>();
    int builds = 0;
    auto* consumer = new QVConsumer<Counter>([&](QWidget*, Counter&, QWidget*) {
        ++builds;
        return nullptr;
    });
    provide<BusyFlag>(consumer);
    counter->increment();
    delete consumer;
    // Deleting the consumer unregisters its listener on the counter. The already scheduled rebuild
    // then neither builds nor reports anything.
    EXPECT_FALSE(counter->hasListeners());
    drainMicrotasks();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(ConsumerTest, ConsumerDeletedByAnEarlierListenerIsNotCalled) {
    auto counter = provide<Counter>();
    QWidget* doomed = nullptr;
    // This listener is registered before the consumer's own, so it runs first and deletes the
    // consumer before the consumer's listener would be called.
    counter->addListener([&] { delete doomed; });
    doomed = new QVConsumer<Counter>([](QWidget*, Counter&, QWidget*) { return nullptr; });
    provide<BusyFlag>(doomed);
    counter->increment();
    drainMicrotasks();
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(ConsumerTest, TwoValuesArriveInTypeOrderAndEitherRebuilds) {
    auto counter = provide<Counter>();
    auto busy = provide<BusyFlag>();
    int builds = 0;
    // Values arrive in template-argument order. Expected builds are 3: one on mount, one after
    // setBusy, and one after increment.
    auto* consumer = new QVConsumer2<BusyFlag, Counter>([&](QWidget*, BusyFlag& b, Counter& c, QWidget*) {
        ++builds;
        return new QLabel(QStringLiteral("%1 %2").arg(b.busy).arg(c.value));
    });
    provide<QString>(consumer);

    busy->setBusy(true);
    drainMicrotasks();
    EXPECT_EQ(shownText(consumer), "1 0");
    counter->increment();
    drainMicrotasks();
    EXPECT_EQ(shownText(consumer), "1 1");
    EXPECT_EQ(builds, 3);
}

TEST_F(ConsumerTest, FourValues) {
    auto a = provide<Counter>();
    provide<BusyFlag>();
    provide<QString>();
    provide<SpecialCounter>();
    int builds = 0;
    auto* consumer = new QVConsumer4<Counter, BusyFlag, QString, SpecialCounter>(
        [&](QWidget*, Counter&, BusyFlag&, QString&, SpecialCounter&, QWidget*) {
            ++builds;
            return nullptr;
        });
    provide<int>(consumer);
    a->increment();
    drainMicrotasks();
    // Two builds: the mount, plus one rebuild for the Counter change. SpecialCounter has its own
    // provider, distinct from Counter's.
    EXPECT_EQ(builds, 2);
}

// A QString is not a change notifier. The consumer reads it once at mount and keeps showing
// "record" after the value changes.
TEST_F(ConsumerTest, PlainValueIsReadOnceAndNeverRebuilds) {
    auto text = provide<QString>();
    *text = "record";
    int builds = 0;
    auto* consumer = new QVConsumer<QString>([&](QWidget*, QString& s, QWidget*) {
        ++builds;
        return new QLabel(s);
    });
    provide<int>(consumer);
    *text = "changed";
    drainMicrotasks();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(shownText(consumer), "record");
}

TEST_F(ConsumerTest, BuilderMayKeepItsWidgetAndUpdateItInPlace) {
    auto counter = provide<Counter>();
    QLabel* label = nullptr;
    auto* consumer = new QVConsumer<Counter>([&](QWidget*, Counter& c, QWidget*) {
        if (!label) label = new QLabel;
        label->setText(QString::number(c.value));
        return label;
    });
    provide<int>(consumer);
    counter->increment();
    drainMicrotasks();
    // When the builder returns the widget it already has, that widget stays as the child.
    EXPECT_EQ(consumer->child(), label);
    EXPECT_EQ(label->text(), "1");
}

TEST_F(ConsumerTest, MissingProviderIsReportedAndTheConsumerStaysEmpty) {
    int builds = 0;
    auto* consumer = new QVConsumer<Counter>(
        [&](QWidget*, Counter&, QWidget*) {
            ++builds;
            return new QLabel;
        },
        &window);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(consumer->child(), nullptr);
    EXPECT_EQ(errors.texts, QStringList({"Provider not found: Counter"}));
}

TEST_F(ConsumerTest, SelectorRebuildsOnlyWhenTheSelectionChanges) {
    auto busy = provide<BusyFlag>();
    QList<bool> built;
    auto* selector = new QVSelector<BusyFlag, bool>([](BusyFlag& b) { return b.busy; },
                                                    [&](QWidget*, BusyFlag&, const bool& isBusy, QWidget*) {
                                                        built << isBusy;
                                                        return new QLabel;
                                                    });
    provide<int>(selector);

    busy->setBusy(true);
    drainMicrotasks();
    busy->setBusy(true);
    busy->notifyListeners();
    drainMicrotasks();
    // Setting busy to true again, and a bare notify, leave the selection unchanged. So the only
    // builds are the mount (false) and the first change (true).
    EXPECT_EQ(built, QList<bool>({false, true}));
}

TEST_F(ConsumerTest, SelectionThatGoesAndComesBackInOneRunRebuildsOnceShowingTheLatest) {
    auto counter = provide<Counter>();
    QList<int> built;
    auto* selector = new QVSelector<Counter, int>([](Counter& c) { return c.value % 2; },
                                                  [&](QWidget*, Counter&, const int& parity, QWidget*) {
                                                      built << parity;
                                                      return nullptr;
                                                  });
    provide<int>(selector);
    counter->increment();
    counter->increment();
    drainMicrotasks();
    // Trace: parity is 0 at mount, then 1 after the first increment, then 0 after the second. It
    // changed during the run, so one rebuild happens with the latest parity, 0, even though that
    // equals the mounted one.
    EXPECT_EQ(built, QList<int>({0, 0}));

    // The settled selection is now 0 again: one more step is a change.
    counter->increment();
    drainMicrotasks();
    // Value 3 gives parity 1, which differs from the settled 0, so one more rebuild happens.
    EXPECT_EQ(built, QList<int>({0, 0, 1}));
}

TEST_F(ConsumerTest, SelectorWithNothingToShowIsAnEmptyZeroSizeBox) {
    provide<Counter>();
    auto* selector = new QVSelector<Counter, int>([](Counter& c) { return c.value; },
                                                  [](QWidget*, Counter&, const int&, QWidget*) { return nullptr; });
    provide<int>(selector);
    EXPECT_TRUE(selector->isMounted());
    EXPECT_EQ(selector->child(), nullptr);
    // The selector is still mounted with a null child, and its size hint then is zero by zero.
    EXPECT_EQ(selector->sizeHint(), QSize(0, 0));
}

TEST_F(ConsumerTest, ReplacedChildGoesAway) {
    auto counter = provide<Counter>();
    auto* consumer = new QVConsumer<Counter>([](QWidget*, Counter&, QWidget*) { return new QLabel; });
    provide<int>(consumer);
    QPointer<QWidget> first = consumer->child();
    counter->increment();
    drainMicrotasks();
    EXPECT_NE(consumer->child(), first.data());
    // The replaced child is hidden at once but deleted later. The QPointer only becomes null after
    // the DeferredDelete events are delivered.
    EXPECT_TRUE(first->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}
