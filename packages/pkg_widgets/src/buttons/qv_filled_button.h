#pragma once
// QVFilledButton: a filled push button with an optional icon and label.
//
// - Background `color`, or the theme's primary colour; icon and label in the
//   contrast colour of the background (white or black). The label shows in
//   capitals (a form-view QVLabel).
// - The theme's button settings give the minimum size, the gap between icon
//   and label (15 when absent) and whether the icon shows beside a label.
// - Disabled: dimmed, not pressable, arrow pointer; it still shows its hint.
// - The hint shows only when the tooltip text differs from the label text.
// Text functions are called again on a change of language (and on refresh());
// the theme's settings are read again on a change of theme.

#include "pkg_widgets/src/common/kit_theme.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

class QVDisabled;
class QVLabel;
class QVTooltip;

class QVFilledButton : public QWidget {
    Q_OBJECT

public:
    using TextFunction = std::function<QString()>;

    // Every member has its own initialiser, so options may name only what they set.
    struct Options {
        std::function<void()> onPressed{};
        std::optional<QIcon> icon{};
        TextFunction label{};
        TextFunction tooltip{};
        std::optional<QColor> color{};
        double iconSize = 24;
        bool disabled = false;
        QMargins padding{20, 0, 20, 0};
    };

    explicit QVFilledButton(Options options, QWidget* parent = nullptr);

    void setDisabled(bool disabled);
    bool disabled() const { return m_options.disabled; }
    void setColor(std::optional<QColor> color);
    // Calls the text functions again.
    void refresh();

    // The rules, given the label text and the theme's button settings.
    static bool showIcon(const QString& labelText, const std::optional<KitTheme::ButtonSettings>& settings);
    static double spacing(const std::optional<KitTheme::ButtonSettings>& settings);
    static bool showTooltip(const QString& tooltipText, const QString& labelText);

    QColor background() const;
    QColor foreground() const;
    QAbstractButton* button() const { return m_button; }
    QVTooltip* tooltip() const { return m_tooltip; }
    QVDisabled* disabledLayer() const { return m_disabled; }
    QVLabel* label() const { return m_label; }
    bool iconShown() const;
    // The label's text as given (the label shows it in capitals).
    QString labelText() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    void rebuildContent();
    void updateColors();

    Options m_options;
    // The theme's button settings the content was built with.
    std::optional<KitTheme::ButtonSettings> m_settings;
    QVTooltip* m_tooltip;
    QVDisabled* m_disabled;
    QAbstractButton* m_button;
    QVLabel* m_label = nullptr;
    QWidget* m_iconView = nullptr;
};
