#pragma once
// The progress box centred over the runner page while a job runs: the
// processing animation beside the model's message, the secondary counter and
// bar (when in use), and the main bar with its counter.

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class SimpleRunnerPageModel;

class WorkerProgress : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 520;

    explicit WorkerProgress(QWidget* parent = nullptr);

    // Shows model's state now; the page calls it whenever the model notifies.
    void update(const SimpleRunnerPageModel& model);

    QLabel* message() const { return m_message; }
    QLabel* secondaryCounter() const { return m_secondaryCounter; }
    QProgressBar* secondaryBar() const { return m_secondaryBar; }
    QProgressBar* bar() const { return m_bar; }
    QLabel* counter() const { return m_counter; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The bars in the colours of the theme in force.
    void styleBars();

    QLabel* m_message;
    QLabel* m_secondaryCounter;
    QProgressBar* m_secondaryBar;
    QProgressBar* m_bar;
    QLabel* m_counter;
};
