#pragma once
// Box decorations (fill, border, corner radii, shadow) and QVDecoratedBox,
// which paints one behind its child.

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

struct QVBoxShadow {
    QColor color;
    double blurRadius = 0;
    double spreadRadius = 0;
    QPointF offset;
};

struct QVBoxDecoration {
    QColor color = Qt::transparent;
    QColor borderColor = Qt::black;
    double borderWidth = 1;
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;
    std::optional<std::vector<QVBoxShadow>> shadows; // absent: no shadow list

    // The outline of rect with these corners.
    QPainterPath outline(const QRectF& rect) const;
    // Shadows, fill, then the border drawn inside rect.
    void paint(QPainter& painter, const QRectF& rect) const;
};

// Named arguments of QVBorderDecoration::all and ::allRound.
struct QVBorderAllOptions {
    double borderWidth = 1;
    bool bottomLeft = false;
    bool bottomRight = false;
    bool shadow = false;
    bool topLeft = false;
    bool topRight = false;
};
struct QVBorderAllRoundOptions {
    QColor backgroundColor = Qt::transparent;
    double borderRadius = 10;
    double borderWidth = 1;
};

struct QVBorderDecoration {
    using AllOptions = QVBorderAllOptions;
    using AllRoundOptions = QVBorderAllRoundOptions;
    static QVBoxDecoration all(const QColor& color, const QColor& borderColor, double radius, AllOptions options = {});

    static QVBoxDecoration allRound(const QColor& borderColor, AllRoundOptions options = {});
};

// A box that paints a decoration behind its child, the child inset by padding.
class QVDecoratedBox : public QWidget {
    Q_OBJECT

public:
    explicit QVDecoratedBox(QVBoxDecoration decoration, QWidget* child = nullptr, QMargins padding = {},
                            QWidget* parent = nullptr);

    const QVBoxDecoration& decoration() const { return m_decoration; }
    void setDecoration(const QVBoxDecoration& decoration);
    QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QVBoxDecoration m_decoration;
    QWidget* m_child;
};
