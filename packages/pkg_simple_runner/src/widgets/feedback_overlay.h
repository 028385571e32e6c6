#pragma once
// The feedback overlay: covers the window with a capture of it, lets the user
// draw on the capture with the mouse and type a remark, and hands both over
// (the remark and the annotated capture as PNG bytes) on submission.

#include <QImage>
#include <QPolygonF>
#include <QWidget>
#include <functional>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class FeedbackOverlay : public QWidget {
    Q_OBJECT

public:
    using Submit = std::function<void(const QString& remark, const QByteArray& png)>;

    static constexpr qreal kCapturePixelRatio = 3.0;

    // Captures context's window and opens the overlay on it.
    static FeedbackOverlay* open(QWidget* context, Submit onSubmit);

    // The capture with the drawing on it, at the capture's resolution.
    QImage annotated() const;
    QPlainTextEdit* remarkField() const { return m_remark; }
    QPushButton* submitButton() const { return m_submit; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* canvas() const;

private:
    FeedbackOverlay(QWidget* window, QImage capture, Submit onSubmit);
    void submit();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    class Canvas;
    QImage m_capture;
    Submit m_onSubmit;
    Canvas* m_canvas;
    QPlainTextEdit* m_remark;
    QPushButton* m_undo;
    QPushButton* m_submit;
    QPushButton* m_cancel;
    bool m_submitted = false;
};
