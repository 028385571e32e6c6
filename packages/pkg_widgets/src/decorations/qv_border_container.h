#pragma once
// QVBorderContainer: a rounded frame in the theme's primary colour with its
// label floating on the top edge, around one child; dimmed and blocked while
// disabled. Colours follow the theme at each repaint.

#include <QWidget>

class QVDisabled;

class QVBorderContainer : public QWidget {
    Q_OBJECT

public:
    QVBorderContainer(QString label, QWidget* child, bool disabled = false, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    void setDisabled(bool disabled);
    bool disabled() const;
    QWidget* child() const { return m_child; }
    QVDisabled* disabledLayer() const { return m_disabledLayer; }

private:
    QWidget* m_child;
    QWidget* m_frame;
    QVDisabled* m_disabledLayer;
};
