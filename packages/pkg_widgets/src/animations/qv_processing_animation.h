#pragma once
// QVProcessingAnimation: the gear that turns once per 3600 ms in the theme's
// primary colour while a job runs.

#include <QWidget>

class QVSpinner;

class QVProcessingAnimation : public QWidget {
    Q_OBJECT

public:
    explicit QVProcessingAnimation(double size = 100, QWidget* parent = nullptr);

    QVSpinner* spinner() const { return m_spinner; }

protected:
    bool event(QEvent* e) override;

private:
    double m_size;
    QVSpinner* m_spinner = nullptr;
};
