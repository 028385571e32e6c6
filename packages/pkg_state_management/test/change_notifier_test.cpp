/*
 * Tests the listener contract of QVChangeNotifier. Notifying with no listeners, or after dispose,
 * does nothing, and dispose may be called twice. Ids may be removed while a notification is
 * running. A listener that throws is reported through the uncaught-error handler, and the
 * remaining listeners still run.
 */
#include "pkg_state_management/src/qv_change_notifier.h"
#include "pkg_state_management/test/captured_errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(QVChangeNotifier, NotifyWithoutListenersOrAfterDisposeDoesNothing) {
    QVChangeNotifier notifier;
    EXPECT_NO_THROW(notifier.notifyListeners());

    int calls = 0;
    notifier.addListener([&] { ++calls; });
    notifier.notifyListeners();
    notifier.dispose();
    notifier.notifyListeners();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(notifier.hasListeners());
}

TEST(QVChangeNotifier, DisposeTwiceIsHarmlessAndStaysSilent) {
    QVChangeNotifier notifier;
    notifier.dispose();
    EXPECT_NO_THROW(notifier.dispose());
    int calls = 0;
    notifier.addListener([&] { ++calls; });
    notifier.notifyListeners();
    // After dispose, a newly added listener never runs.
    EXPECT_EQ(calls, 0);
}

TEST(ChangeNotifier, ListenersMayRemoveThemselvesAndOthersWhileNotified) {
    QVChangeNotifier notifier;
    QStringList log;
    ChangeNotifier::ListenerId self = 0, later = 0;
    self = notifier.addListener([&] {
        log << "self";
        notifier.removeListener(self);
        notifier.removeListener(later);
        notifier.addListener([&] { log << "added"; });
    });
    notifier.addListener([&] { log << "kept"; });
    later = notifier.addListener([&] { log << "later"; });

    notifier.notifyListeners();
    // Trace of the first pass: "self" runs, removes itself and "later", then adds a new listener.
    // "kept" runs next. "later" is skipped because it was removed mid-pass, and the added listener
    // does not join the pass already under way.
    EXPECT_EQ(log, QStringList({"self", "kept"}));
    log.clear();
    notifier.notifyListeners();
    // In the second pass only the remaining listeners run, in the order they were added: "kept",
    // then "added".
    EXPECT_EQ(log, QStringList({"kept", "added"}));
}

TEST(ChangeNotifier, ThrowingListenerIsReportedAndOthersStillRun) {
    CapturedErrors errors;
    QVChangeNotifier notifier;
    int calls = 0;
    notifier.addListener([] { throw std::runtime_error("listener failed"); });
    notifier.addListener([&] { ++calls; });
    notifier.notifyListeners();
    EXPECT_EQ(calls, 1);
    // CapturedErrors records errorText of each reported exception, which here is the what() of the
    // runtime_error.
    EXPECT_EQ(errors.texts, QStringList({"listener failed"}));
}

TEST(ChangeNotifier, RemovingAnUnknownIdIsIgnored) {
    QVChangeNotifier notifier;
    const auto id = notifier.addListener([] {});
    notifier.removeListener(id);
    EXPECT_NO_THROW(notifier.removeListener(id));
    EXPECT_NO_THROW(notifier.removeListener(12345));
    EXPECT_FALSE(notifier.hasListeners());
}
