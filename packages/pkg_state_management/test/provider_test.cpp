/*
 * Exercises value lookup up a widget tree. QVProvider<T> builds its value through a create
 * callback once it gets a parent or is shown. ReadContext::read and QVProvider<T>::maybeOf then
 * search the ancestors for the nearest provider of T. The tests pin the failure text for every
 * case that finds no value, how errors are reported when create or dispose throws, how removal
 * disposes values, and how QVMultiProvider orders its providers so later ones can read earlier
 * ones. drainMicrotasks is called wherever queued work must run before a check.
 */
#include "pkg_core/src/utils/logger.h"
#include "pkg_state_management/src/qv_consumer.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_state_management/src/qv_multi_provider.h"
#include "pkg_state_management/src/read_context.h"
#include "pkg_state_management/test/captured_errors.h"
#include "pkg_state_management/test/models.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <stdexcept>

namespace shop {
// An empty type that no test ever provides, so the failure message has to keep its namespace
// qualifier.
struct Missing {};
} // namespace shop

namespace {

// Wraps a fixed value in a provider whose create callback ignores its context and returns the same
// shared pointer, so tests can compare values by identity. Child and parent may be null, and
// dispose is passed on as the provider's dispose flag.
template <typename T>
QVProvider<T>* provide(std::shared_ptr<T> value, QWidget* child = nullptr, QWidget* parent = nullptr,
                       bool dispose = true) {
    // The empty braces leave the on-created callback unset.
    return new QVProvider<T>([value](QWidget*) { return value; }, dispose, child, {}, parent);
}

// Returns the message of the QVException the read throws, or a marker text if it returns normally,
// so an expected failure that does not happen shows as a readable mismatch. Exceptions of other
// types are not caught and fail the test.
QString readFailure(const std::function<void()>& read) {
    try {
        read();
    } catch (const QVException& e) {
        return e.message();
    }
    return QStringLiteral("(no exception)");
}

} // namespace

// Builds the tree window, outer provider, inner provider, leaf. The leaf reads the inner value,
// while maybeOf called on the inner provider widget gets the outer value, so a provider does not
// see its own value.
TEST(ReadContext, FindsTheNearestProviderOfThatType) {
    LiveWindow window;
    auto outer = std::make_shared<Counter>();
    auto inner = std::make_shared<Counter>();
    auto* innerProvider = provide(inner);
    provide(outer, innerProvider, &window);
    auto* leaf = new QWidget;
    // The leaf is attached after both providers are placed, so lookup must also work for children
    // added later.
    innerProvider->setChild(leaf);

    EXPECT_EQ(ReadContext::read<Counter>(leaf), inner);
    EXPECT_EQ(QVProvider<Counter>::maybeOf(innerProvider), outer);
}

// Every way of finding no value reads as "no provider".
TEST(ReadContext, NoValueMeansProviderNotFound) {
    struct Case {
        const char* name;
        std::function<void(QWidget* window, QWidget* leaf)> build;
    };
    // Four ways to end up without a Counter: nothing in the tree, a provider typed as
    // SpecialCounter (lookup is by the exact provided type), a create that returns null, and a
    // create that throws.
    const Case cases[] = {
        {"no provider at all", [](QWidget* window, QWidget* leaf) { leaf->setParent(window); }},
        {"provided under a subclass",
         [](QWidget* window, QWidget* leaf) { provide(std::make_shared<SpecialCounter>(), leaf, window); }},
        {"create gave null", [](QWidget* window, QWidget* leaf) { provide(std::shared_ptr<Counter>(), leaf, window); }},
        {"create threw",
         [](QWidget* window, QWidget* leaf) {
             new QVProvider<Counter>([](QWidget*) -> std::shared_ptr<Counter> { throw std::runtime_error("no"); },
                                     true, leaf, {}, window);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own error capture and window, so one case's tree and reported error
        // cannot leak into the next.
        CapturedErrors errors;
        LiveWindow window;
        auto* leaf = new QWidget;
        c.build(&window, leaf);
        EXPECT_EQ(QVProvider<Counter>::maybeOf(leaf), nullptr);
        // Whatever the cause, read throws with the same text, built from the type name.
        EXPECT_EQ(readFailure([&] { ReadContext::read<Counter>(leaf); }), "Provider not found: Counter");
    }
}

// The message carries the readable C++ name, with namespace and template arguments.
TEST(ReadContext, NamesTheTypeReadably) {
    QWidget leaf;
    EXPECT_EQ(readFailure([&] { ReadContext::read<shop::Missing>(&leaf); }), "Provider not found: shop::Missing");
    EXPECT_EQ(readFailure([&] { ReadContext::read<QList<int>>(&leaf); }), "Provider not found: QList<int>");
}

// A create that throws does not escape the constructor. It leaves value() null, skips onCreated,
// and is reported exactly once with its message.
TEST(QVProvider, FailedCreateIsReportedAndLeavesNoValue) {
    CapturedErrors errors;
    LiveWindow window;
    bool onCreatedCalled = false;
    auto* provider = new QVProvider<Counter>(
        [](QWidget*) -> std::shared_ptr<Counter> { throw QVException("cannot create"); }, true, nullptr,
        [&](const auto&) { onCreatedCalled = true; }, &window);
    EXPECT_EQ(provider->value(), nullptr);
    EXPECT_FALSE(onCreatedCalled);
    EXPECT_EQ(errors.texts, QStringList({"cannot create"}));
}

// Create runs only when the assembled tree gets a parent, exactly once, with the provider itself
// as context. It runs before onCreated and before any consumer below is built.
TEST(QVProvider, CreatesOnceWhenPlacedWithItselfAsContextBeforeAnythingBelow) {
    QStringList log;
    auto config = std::make_shared<QString>("config");
    QWidget* createContext = nullptr;
    std::shared_ptr<Counter> created;

    // Assembled before it has a place: nothing is created yet.
    auto* inner = new QVProvider<Counter>(
        [&](QWidget* context) {
            log << "create";
            createContext = context;
            // Reading QString here shows that the context already sees the outer provider above
            // it.
            EXPECT_EQ(*ReadContext::read<QString>(context), "config");
            return std::make_shared<Counter>();
        },
        true, nullptr, [&](const std::shared_ptr<Counter>& value) {
            log << "onCreated";
            created = value;
        });
    // The consumer is attached before the tree is placed, yet its build must still come after
    // create.
    inner->setChild(new QVConsumer<Counter>([&](QWidget*, Counter&, QWidget*) {
        log << "consumer built";
        return nullptr;
    }));
    auto* root = provide(config, inner);
    // Nothing has a parent yet, so neither provider has created anything.
    EXPECT_TRUE(log.isEmpty());

    LiveWindow window;
    // Giving the root a parent is what triggers creation down the tree, in the order checked next.
    root->setParent(&window);
    EXPECT_EQ(log, QStringList({"create", "onCreated", "consumer built"}));
    EXPECT_EQ(createContext, inner);
    EXPECT_EQ(inner->value(), created);

    // Showing the window and changing the value must not run create again.
    window.show();
    inner->value()->increment();
    EXPECT_EQ(log.count("create"), 1);
}

// With no parent at all, show() rather than construction places the provider.
TEST(QVProvider, TopLevelProviderIsPlacedWhenShown) {
    int creates = 0;
    QVProvider<Counter> root(
        [&](QWidget*) {
            ++creates;
            return std::make_shared<Counter>();
        },
        true);
    EXPECT_EQ(creates, 0);
    root.show();
    EXPECT_EQ(creates, 1);
    EXPECT_NE(root.value(), nullptr);
}

TEST(QVProvider, StandaloneWithoutChildIsAnEmptyZeroSizeBox) {
    LiveWindow window;
    auto* provider = provide(std::make_shared<Counter>(), nullptr, &window);
    EXPECT_TRUE(provider->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(provider->sizeHint(), QSize(0, 0));
}

// The provider holds the value but does not listen to it. After the change and the drain, its
// child is unchanged and the notifier has no listeners.
TEST(QVProvider, NotifyingTheValueRebuildsNothingThroughTheProvider) {
    LiveWindow window;
    auto counter = std::make_shared<Counter>();
    auto* child = new QLabel("child");
    auto* provider = provide(counter, child, &window);
    counter->increment();
    drainMicrotasks();
    EXPECT_EQ(provider->child(), child);
    EXPECT_FALSE(counter->hasListeners());
}

// When the window is destroyed, the consumer's listener is gone in both cases, but the model is
// disposed only when the provider's dispose flag is set.
TEST(QVProvider, RemovalDisposesOnlyOwnedNotifiersAfterTheWidgetsBelow) {
    struct Case {
        const char* name;
        bool dispose;
        QStringList expected;
    };
    const Case cases[] = {
        {"dispose flag set", true, {"model disposed"}},
        {"dispose flag off", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList log;
        auto model = std::make_shared<Recorder>(&log, "model");
        {
            LiveWindow window;
            auto* provider = provide(model, nullptr, &window, c.dispose);
            provider->setChild(new QVConsumer<Recorder>([](QWidget*, Recorder&, QWidget*) { return nullptr; }));
            // The consumer subscribes to the model, so removal has a listener to undo.
            EXPECT_TRUE(model->hasListeners());
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(model->hasListeners());
    }
}

// A value that is not a notifier is not disposed. Removal only releases the provider's reference,
// leaving the test's pointer as the sole owner.
TEST(QVProvider, ValueThatIsNoNotifierIsSimplyDropped) {
    auto text = std::make_shared<QString>("plain");
    {
        LiveWindow window;
        provide(text, nullptr, &window);
    }
    EXPECT_EQ(text.use_count(), 1);
}

// The inner provider's dispose throws. The error becomes one SEVERE log record named QVProvider,
// and the outer provider's model is still disposed.
TEST(QVProvider, FailingDisposeIsLoggedAndRemovalGoesOn) {
    struct Faulty : QVChangeNotifier {
        void dispose() override { throw QVException("dispose failed"); }
    };
    QList<LogRecord> records;
    // The listener is removed right after the scope, so it only records what this test logs.
    const int listener = Logger::addListener([&](const LogRecord& r) { records << r; });
    QStringList log;
    auto recorder = std::make_shared<Recorder>(&log, "sibling");
    {
        LiveWindow window;
        auto* outer = provide(recorder, nullptr, &window);
        outer->setChild(provide(std::make_shared<Faulty>()));
    }
    Logger::removeListener(listener);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].loggerName, "QVProvider");
    EXPECT_EQ(records[0].level, LogLevel::SEVERE);
    EXPECT_EQ(records[0].message, "dispose failed");
    EXPECT_EQ(log, QStringList({"sibling disposed"}));
}

// In a multi-provider list, each provider sees the ones before it but not those after it. A's
// create finds no B, B's create reads A, and the leaf sees both.
TEST(QVMultiProvider, LaterLayersReadEarlierOnesNotTheOtherWayRound) {
    struct A {};
    struct B {};
    LiveWindow window;
    // Starts non-null, so the null check below proves maybeOf ran and found nothing.
    std::shared_ptr<B> bSeenByA = std::make_shared<B>();
    std::shared_ptr<A> aSeenByB;
    auto a = std::make_shared<A>();
    auto* leaf = new QWidget;
    new QVMultiProvider(
        {
            new QVProvider<A>(
                [&](QWidget* context) {
                    bSeenByA = QVProvider<B>::maybeOf(context);
                    return a;
                },
                true),
            new QVProvider<B>(
                [&](QWidget* context) {
                    aSeenByB = ReadContext::read<A>(context);
                    return std::make_shared<B>();
                },
                true),
        },
        leaf, &window);
    EXPECT_EQ(bSeenByA, nullptr);
    EXPECT_EQ(aSeenByB, a);
    EXPECT_EQ(ReadContext::read<A>(leaf), a);
    EXPECT_NE(ReadContext::read<B>(leaf), nullptr);
}

// An empty provider list still places and builds its child. The consumer sits under the
// multi-provider, with a provider widget as its direct parent.
TEST(QVMultiProvider, EmptyListStillBuildsTheChild) {
    LiveWindow window;
    auto counter = std::make_shared<Counter>();
    int builds = 0;
    auto* consumer = new QVConsumer<Counter>([&](QWidget*, Counter&, QWidget*) {
        ++builds;
        return nullptr;
    });
    auto* multi = new QVMultiProvider({}, consumer);
    provide(counter, multi, &window);
    // Built once, with Counter read from the outer provider through the empty layer.
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(multi->isAncestorOf(consumer));
    EXPECT_NE(qobject_cast<QVProviderBase*>(consumer->parentWidget()), nullptr);
}
