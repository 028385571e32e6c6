#pragma once
// QVSelector<T, S>: reads one provided value like QVConsumer, derives a
// selection S from it, and rebuilds (from a microtask, as the consumers do)
// only when a notification gives a selection unequal to the one the last
// rebuild settled. A selection that goes A -> B -> A before the microtask runs
// still rebuilds once and shows A. The builder may return null: the selector
// is then an empty zero-size box.

#include "pkg_state_management/src/qv_consumer.h"

#include <concepts>
#include <optional>

template <typename T, std::equality_comparable S>
class QVSelector final : public detail::ConsumerBase {
public:
    using Selector = std::function<S(T& value)>;
    using Builder = std::function<QWidget*(QWidget* context, T& value, const S& selection, QWidget* child)>;

    QVSelector(Selector selector, Builder builder, QWidget* parent = nullptr)
        : ConsumerBase(parent), m_selector(std::move(selector)), m_builder(std::move(builder)) {
        mountIfPlaced();
    }

private:
    void didMount() override {
        m_value = ReadContext::read<T>(this);
        listenTo(m_value);
        m_select = m_selector(*m_value);
        m_previous = m_select;
        rebuild();
    }

    void onChange() override {
        m_select = m_selector(*m_value);
        if (m_select == m_previous) return;
        requestRebuild();
    }

    void rebuild() override {
        m_previous = m_select;
        setChild(m_builder(this, *m_value, *m_select, nullptr));
    }

    Selector m_selector;
    Builder m_builder;
    std::shared_ptr<T> m_value;
    std::optional<S> m_select;
    std::optional<S> m_previous;
};
