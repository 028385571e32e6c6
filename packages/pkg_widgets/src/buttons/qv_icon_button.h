#pragma once
// QVIconButton: a round tap area around one icon, with a hover tint of its
// colour at alpha 0.08 and a pressed tint at alpha 0.01, and the hand pointer.
// Without a colour the icon theme's colour is the icon's colour and the base
// of the tints; only when that is absent too are there no tints.

#include "pkg_core/src/mixins/qv_tracer_mixin.h"

#include <QAbstractButton>
#include <QIcon>
#include <functional>
#include <optional>

class QVIconButton : public QAbstractButton, public QVTracerMixin {
    Q_OBJECT

public:
    static constexpr double defaultIconSize = 24;

    QVIconButton(QIcon icon, std::function<void()> onTap, std::optional<QColor> color = std::nullopt,
                 QWidget* parent = nullptr);

    std::optional<QColor> color() const { return m_color; }
    void setColor(std::optional<QColor> color);
    QColor iconColor() const;
    // The colour the tints are made of, if any.
    std::optional<QColor> tintBase() const;
    // The tint drawn now (transparent when none).
    QColor currentTint() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<void()> m_onTap;
    std::optional<QColor> m_color;
};
