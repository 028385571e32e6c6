/*
 * Checks StreamController and Stream: when events are delivered and in what order, the
 * one-listener rule, cancel and cancel-on-error, closing, and broadcast sharing. Controllers
 * constructed with true deliver events inside add(), which the tests check without draining.
 * Default controllers queue their events until drainMicrotasks runs. Seen records every listener
 * callback as text, so a whole event sequence can be compared at once.
 */
#include "pkg_state_management/src/stream.h"
#include "pkg_state_management/test/captured_errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Everything a listener saw, as text.
struct Seen {
    QStringList events;
    // Appends the value, "error " plus the error text, or "done". The callbacks capture this, so a
    // Seen must outlive its subscription.
    StreamListener<int> listener(bool cancelOnError = false) {
        return {
            .onData = [this](const int& v) { events << QString::number(v); },
            .onError = [this](std::exception_ptr e) { events << "error " + errorText(e); },
            .onDone = [this] { events << "done"; },
            .cancelOnError = cancelOnError,
        };
    }
};

} // namespace

// The default controller delivers nothing during add, addError or close. Draining then delivers
// data, error and done in the order they were added.
TEST(StreamController, AsyncDeliversInOrderFromMicrotasks) {
    StreamController<int> controller;
    Seen seen;
    auto subscription1 = controller.stream().listen(seen.listener());
    controller.add(1);
    controller.addError(std::make_exception_ptr(std::runtime_error("bad")));
    controller.add(2);
    controller.close();
    EXPECT_TRUE(seen.events.isEmpty());
    drainMicrotasks();
    EXPECT_EQ(seen.events, QStringList({"1", "error bad", "2", "done"}));
}

// The 1000 events added with no listener are discarded, not buffered, so the new listener sees
// only 7.
TEST(StreamController, EventsWithoutListenerAreDroppedNotKept) {
    StreamController<int> controller(true);
    for (int i = 0; i < 1000; ++i) controller.add(i);
    Seen seen;
    auto subscription2 = controller.stream().listen(seen.listener());
    controller.add(7);
    EXPECT_EQ(seen.events, QStringList({"7"}));
}

// A second listen on the same non-broadcast stream throws, while the first subscription stays
// alive in scope.
TEST(StreamController, CanBeListenedToOnce) {
    StreamController<int> controller;
    auto subscription3 = controller.stream().listen([](const int&) {});
    try {
        auto subscription4 = controller.stream().listen([](const int&) {});
        FAIL() << "second listen accepted";
    } catch (const QVException& e) {
        EXPECT_EQ(e.message(), "Stream has already been listened to.");
    }
}

// Cancel also drops event 1, which was already queued, and the controller reports no listener
// afterwards.
TEST(StreamController, CancelStopsDeliveryEvenOfEventsAlreadyQueued) {
    StreamController<int> controller;
    Seen seen;
    auto subscription = controller.stream().listen(seen.listener());
    controller.add(1);
    subscription.cancel();
    controller.add(2);
    drainMicrotasks();
    EXPECT_TRUE(seen.events.isEmpty());
    EXPECT_FALSE(controller.hasListener());
}

// With cancelOnError the error is still delivered, and only then does the subscription end, so the
// later 1 is never seen.
TEST(StreamController, CancelOnErrorEndsTheSubscriptionAfterTheError) {
    StreamController<int> controller(true);
    Seen seen;
    auto subscription5 = controller.stream().listen(seen.listener(true));
    controller.addError(std::make_exception_ptr(std::runtime_error("bad")));
    controller.add(1);
    EXPECT_EQ(seen.events, QStringList({"error bad"}));
}

TEST(StreamController, ListenerMayCancelItselfWhileCalled) {
    StreamController<int> controller(true);
    // Declared first so the callback can capture it by reference and cancel itself.
    StreamSubscription subscription;
    int calls = 0;
    subscription = controller.stream().listen([&](const int&) {
        ++calls;
        subscription.cancel();
    });
    // Synchronous delivery runs the callback inside add(1), so the cancel takes effect before
    // add(2).
    controller.add(1);
    controller.add(2);
    EXPECT_EQ(calls, 1);
}

TEST(StreamController, AddAfterCloseIsAnError) {
    StreamController<int> controller;
    controller.close();
    EXPECT_THROW(controller.add(1), QVException);
}

// The broadcast wrapper does not subscribe to the source until its first listener arrives. Each
// listener gets only the events added while it is subscribed, and done goes only to listeners
// still there at close.
TEST(Stream, BroadcastSharesOneSubscriptionAndDropsWhatNobodyHears) {
    StreamController<int> controller(true);
    const Stream<int> broadcast = controller.stream().asBroadcastStream();
    EXPECT_FALSE(controller.hasListener());

    Seen first, second;
    auto firstSubscription = broadcast.listen(first.listener());
    controller.add(1);
    auto subscription6 = broadcast.listen(second.listener());
    controller.add(2);
    firstSubscription.cancel();
    controller.add(3);
    controller.close();

    EXPECT_EQ(first.events, QStringList({"1", "2"}));
    EXPECT_EQ(second.events, QStringList({"2", "3", "done"}));
}

// After the last broadcast listener leaves, the source subscription stays open. Event 1 reaches
// nobody, and a late listener gets only later events.
TEST(Stream, BroadcastKeepsItsSourceWhenEveryoneLeaves) {
    StreamController<int> controller(true);
    const Stream<int> broadcast = controller.stream().asBroadcastStream();
    broadcast.listen([](const int&) {}).cancel();
    controller.add(1);
    Seen late;
    auto subscription7 = broadcast.listen(late.listener());
    controller.add(2);
    EXPECT_TRUE(controller.hasListener());
    EXPECT_EQ(late.events, QStringList({"2"}));
}
