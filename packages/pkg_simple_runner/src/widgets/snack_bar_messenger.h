#pragma once
// Snack bars of one window: a short message in a bar at the bottom edge,
// gone after its duration or when removed.

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>


class SnackBarMessenger : public QObject {
public:
    // The messenger of context's window (made on first use).
    static SnackBarMessenger& of(QWidget* context);

    void removeAll();
    void show(const QString& text, std::chrono::milliseconds duration, std::optional<QColor> background = {});

    // The bar shown now, if any (for tests and screenshots).
    QLabel* current() const { return m_bar; }

private:
    explicit SnackBarMessenger(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void place();

    QWidget* m_window;
    QPointer<QLabel> m_bar;
};
