#pragma once
// QVConsumer<T> .. QVConsumer4<A, B, C, D>: read one to four provided values
// when mounted (ReadContext::read, in type order, from the consumer itself)
// and listen to those that are ChangeNotifiers. A notification never rebuilds
// at once: it asks for one rebuild from a microtask; every notification until
// that microtask runs is covered by the same rebuild, and none runs after the
// consumer is gone. A value that is not a ChangeNotifier is read once.
//
// The builder gets the consumer as context, the values (the provided objects
// themselves, so a rebuild shows their state at that moment) and a child that
// is always null here. It returns the widget to show, which the consumer takes
// over (null for none); returning the current child() keeps it as it is, for
// widgets updated in place so focus or scroll position survive.
//
// Errors from reading or building are reported (uncaught_error.h); a consumer
// whose read failed shows nothing and never rebuilds.

#include "pkg_state_management/src/read_context.h"
#include "pkg_state_management/src/single_child_widget.h"

#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace detail {

// What consumers and the selector share: listening and the coalesced rebuild.
class ConsumerBase : public SingleChildWidget {
    Q_OBJECT

public:
    ~ConsumerBase() override;

protected:
    explicit ConsumerBase(QWidget* parent) : SingleChildWidget(parent) {}

    // Listens to value when it is a ChangeNotifier; keeps it alive meanwhile.
    template <typename T>
    void listenTo(const std::shared_ptr<T>& value) {
        if (ChangeNotifier* notifier = asChangeNotifier(value.get())) {
            listenToNotifier(std::shared_ptr<ChangeNotifier>(value, notifier));
        }
    }
    void requestRebuild();

    virtual void onChange() { requestRebuild(); }
    virtual void rebuild() = 0;

private:
    void listenToNotifier(std::shared_ptr<ChangeNotifier> notifier);

    std::vector<std::pair<std::shared_ptr<ChangeNotifier>, ChangeNotifier::ListenerId>> m_listening;
    bool m_rebuildRequested = false;
};

template <typename... Ts>
class Consumer final : public ConsumerBase {
public:
    using Builder = std::function<QWidget*(QWidget* context, Ts&... values, QWidget* child)>;

    explicit Consumer(Builder builder, QWidget* parent = nullptr) : ConsumerBase(parent), m_builder(std::move(builder)) {
        mountIfPlaced();
    }

private:
    void didMount() override {
        // A braced list evaluates in order, so the reads go in type order.
        m_values = std::tuple<std::shared_ptr<Ts>...>{ReadContext::read<Ts>(this)...};
        std::apply([this](const auto&... value) { (listenTo(value), ...); }, m_values);
        rebuild();
    }

    void rebuild() override {
        setChild(std::apply([this](const auto&... value) { return m_builder(this, *value..., nullptr); }, m_values));
    }

    Builder m_builder;
    std::tuple<std::shared_ptr<Ts>...> m_values;
};

} // namespace detail

template <typename T>
using QVConsumer = detail::Consumer<T>;
template <typename A, typename B>
using QVConsumer2 = detail::Consumer<A, B>;
template <typename A, typename B, typename C>
using QVConsumer3 = detail::Consumer<A, B, C>;
template <typename A, typename B, typename C, typename D>
using QVConsumer4 = detail::Consumer<A, B, C, D>;
