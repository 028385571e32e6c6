/*
 * Tests for QVAction and QVStore that control when queued deliveries run by calling
 * drainMicrotasks() at chosen points. Each action test registers listeners, calls the action, then
 * checks a log, a count or the returned future before and after draining. The store tests use a
 * pass-through transformer so that changes reach listeners exactly as triggered. CapturedErrors
 * collects the failures that listeners report.
 */
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/test/captured_errors.h"
#include "pkg_ui_flux/src/qv_action.h"
#include "pkg_ui_flux/src/qv_store.h"

#include <QObject>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A transformer that returns its source stream unchanged, so a test store's changes are neither
// throttled nor held back.
template <typename T>
class PassThrough : public StreamTransformer<T, T> {
public:
    Stream<T> bind(Stream<T> source) const override { return source; }
};

// Relies on waitForFinished rethrowing the exception the future finished with and returns that
// exception's text; a future that finished without one gives "(none)".
QString failureOf(QFuture<void> future) {
    try {
        future.waitForFinished();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("(none)");
}

} // namespace

TEST(QVAction, CallWithoutListenersIsAlreadyComplete) {
    QVAction<QString> action;
    const auto future = action("nobody");
    EXPECT_TRUE(future.isFinished());
    EXPECT_EQ(failureOf(future), "(none)");
}

TEST(QVAction, ListenersRunInMicrotasksInRegistrationAndCallOrder) {
    QVAction<QString> action;
    QStringList log;
    action.listen([&](const QString& p) { log << "store " + p; });
    action.listen([&](const QString& p) { log << "viewer " + p; });
    // Calls A and B are both queued before any listener runs, so nothing is logged and the first
    // future stays open until the drain.
    const auto first = action("A");
    action.call("B");
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(first.isFinished());
    drainMicrotasks();
    EXPECT_EQ(log, QStringList({"store A", "viewer A", "store B", "viewer B"}));
    EXPECT_TRUE(first.isFinished());
}

TEST(QVAction, EachSubscriptionRemovesItsOwnRegistrationOnce) {
    QVAction<int> action;
    int calls = 0;
    const auto listener = [&](const int&) { ++calls; };
    auto first = action.listen(listener);
    action.listen(listener);

    action(1);
    drainMicrotasks();
    EXPECT_EQ(calls, 2);

    // Cancelling the same subscription twice must remove only its own registration: the second
    // listener still counts, so calls goes from 2 to 3.
    first.cancel();
    first.cancel();
    action(2);
    drainMicrotasks();
    EXPECT_EQ(calls, 3);
}

TEST(QVAction, ACallAlreadyMadeReachesACancelledListenerOnlyWhileItsOwnerLives) {
    QVAction<int> action;
    QList<int> seen;
    QObject owner;
    auto subscription = action.listen(&owner, [&](const int& p) { seen << p; });
    // Call 1 was queued before the cancel and still arrives; call 2 comes after the cancel and
    // does not.
    action(1);
    subscription.cancel();
    action(2);
    drainMicrotasks();
    EXPECT_EQ(seen, QList<int>({1}));

    auto* doomed = new QObject;
    action.listen(doomed, [&](const int& p) { seen << p; });
    const auto future = action(3);
    // The owner dies while call 3 is queued: the delivery is dropped, yet the future still
    // completes.
    delete doomed;
    drainMicrotasks();
    EXPECT_EQ(seen, QList<int>({1}));
    EXPECT_TRUE(future.isFinished());
}

TEST(QVAction, ADeliveryQueuedForADestroyedStoreIsDropped) {
    // The listener captures the store, as a store's own bindings do.
    struct CountingStore : QVStore {
        explicit CountingStore(QVAction<int>& action, int& total) : QVStore(PassThrough<QVStore*>()) {
            action.listen(lifetime(), [this, &total](const int& p) {
                received += p;
                total = received;
            });
        }
        int received = 0;
    };
    QVAction<int> action;
    int total = 0;
    auto store = std::make_unique<CountingStore>(action, total);
    action(1);
    drainMicrotasks();
    action(2);
    // Call 2 is queued, but the store is destroyed before the drain, so total stays 1. It is the
    // store's lifetime() expiring that stops the captured this from being used.
    store.reset();
    action(3);
    drainMicrotasks();
    EXPECT_EQ(total, 1);
}

TEST(QVAction, ThrowingListenerFailsTheCallOnlyAfterAllHaveRun) {
    CapturedErrors errors;
    QVAction<int> action;
    QStringList log;
    action.listen([&](const int&) {
        log << "first";
        throw std::runtime_error("first failed");
    });
    action.listen([&](const int&) {
        log << "second";
        throw std::runtime_error("second failed");
    });
    action.listen([&](const int&) { log << "third"; });
    // Two listeners throw, yet the third still runs, and both the future and the captured errors
    // carry only the first failure.
    const auto future = action(1);
    drainMicrotasks();
    EXPECT_EQ(log, QStringList({"first", "second", "third"}));
    EXPECT_EQ(failureOf(future), "first failed");
    EXPECT_EQ(errors.texts, QStringList({"first failed"}));
}

TEST(QVAction, WithoutPayload) {
    QVAction<std::monostate> clear;
    int calls = 0;
    clear.listen([&](const std::monostate&) { ++calls; });
    clear();
    clear.call();
    drainMicrotasks();
    EXPECT_EQ(calls, 2);
}

TEST(QVAction, SubscriptionOutlivingTheActionCancelsSafely) {
    std::optional<QVActionSubscription> subscription;
    {
        QVAction<int> action;
        subscription = action.listen([](const int&) {});
    }
    EXPECT_NO_THROW(subscription->cancel());
}

TEST(QVStore, TriggersNobodyHearsAreDroppedNotKept) {
    QVStore store{PassThrough<QVStore*>()};
    // A thousand triggers with no listener; a later subscriber hears none of them after the drain.
    for (int i = 0; i < 1000; ++i) EXPECT_NO_THROW(store.trigger());
    drainMicrotasks();

    int heard = 0;
    auto subscription1 = store.changes().listen([&](QVStore* const&) { ++heard; });
    drainMicrotasks();
    EXPECT_EQ(heard, 0);
}

TEST(QVStore, EveryListenerHearsTheStoreAfterTheTriggeringWork) {
    QVStore store{PassThrough<QVStore*>()};
    QList<QVStore*> first, second;
    auto subscription2 = store.changes().listen([&](QVStore* const& s) { first << s; });
    auto subscription3 = store.changes().listen([&](QVStore* const& s) { second << s; });
    store.trigger();
    // Delivery waits for a microtask, so right after trigger() neither list has received anything
    // yet.
    EXPECT_TRUE(first.isEmpty());
    drainMicrotasks();
    EXPECT_EQ(first, QList<QVStore*>({&store}));
    EXPECT_EQ(second, QList<QVStore*>({&store}));
}
