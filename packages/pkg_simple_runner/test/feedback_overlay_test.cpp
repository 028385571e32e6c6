#include "pkg_simple_runner/src/widgets/feedback_overlay.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct Window {
    QWidget window;
    Window() {
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("Counter"), &window);
        label->setStyleSheet(QStringLiteral("background: #1565c0; color: white;"));
        layout->addWidget(label);
        window.show();
    }
};

// Vertical lines one pixel wide, black and white in turn: the finest detail a
// window shows, as the strokes of small text are.
class Lines : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        for (int x = 0; x < width(); x += 2) p.fillRect(x, 0, 1, height(), Qt::black);
    }
};

struct Submitted {
    QString remark;
    QImage image;
};

} // namespace

TEST(FeedbackOverlay, DrawTypeAndSubmit) {
    Window w;
    std::optional<Submitted> got;
    QPointer<FeedbackOverlay> overlay = FeedbackOverlay::open(&w.window, [&](const QString& remark, const QByteArray& png) {
        got = Submitted{remark, QImage::fromData(png, "PNG")};
    });
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->geometry(), w.window.rect());
    EXPECT_TRUE(overlay->isVisible());

    // One stroke across the middle of the shown capture.
    QWidget* canvas = overlay->canvas();
    const QPoint mid = canvas->rect().center();
    QTest::mousePress(canvas, Qt::LeftButton, {}, mid - QPoint(30, 0));
    for (int dx = -20; dx <= 30; dx += 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(mid + QPoint(dx, 0)), canvas->mapToGlobal(QPointF(mid + QPoint(dx, 0))),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &move);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, mid + QPoint(30, 0));
    QTest::keyClicks(overlay->remarkField(), QStringLiteral("Wrong total"));

    QTest::mouseClick(overlay->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay.isNull(); }, 5000));
    EXPECT_EQ(got->remark, QStringLiteral("Wrong total"));
    // The capture at three times the window's size, with the ink on it.
    ASSERT_EQ(got->image.size(), QSize(1200, 900));
    // The stroke crosses the middle of the capture in ink; the far corner has none.
    const auto isInk = [](const QColor& c) { return c.red() > 180 && c.green() < 100 && c.blue() < 100; };
    bool inkInTheMiddle = false;
    for (int dy = -20; dy <= 20; ++dy)
        inkInTheMiddle = inkInTheMiddle || isInk(got->image.pixelColor(got->image.width() / 2, got->image.height() / 2 + dy));
    EXPECT_TRUE(inkInTheMiddle);
    EXPECT_FALSE(isInk(got->image.pixelColor(got->image.width() - 60, 60)));
}

TEST(FeedbackOverlay, CancelHandsNothingOver) {
    Window w;
    bool called = false;
    QPointer<FeedbackOverlay> overlay =
        FeedbackOverlay::open(&w.window, [&](const QString&, const QByteArray&) { called = true; });
    QTest::mouseClick(overlay->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay.isNull(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(FeedbackOverlay, EmptyRemarkStillHandsOverTheCapture) {
    Window w;
    std::optional<Submitted> got;
    FeedbackOverlay* overlay = FeedbackOverlay::open(&w.window, [&](const QString& remark, const QByteArray& png) {
        got = Submitted{remark, QImage::fromData(png, "PNG")};
    });
    QTest::mouseClick(overlay->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 20000));
    EXPECT_TRUE(got->remark.isEmpty());
    EXPECT_FALSE(got->image.isNull());
}

TEST(FeedbackOverlay, ThePreviewShrinksSmoothlyAndTheMailKeepsTheCapture) {
    Lines window;
    window.resize(400, 300);
    window.show();
    std::optional<Submitted> got;
    FeedbackOverlay* overlay = FeedbackOverlay::open(&window, [&](const QString& remark, const QByteArray& png) {
        got = Submitted{remark, QImage::fromData(png, "PNG")};
    });

    // Shrunk, the lines average out to grey, as the eye sees them from afar;
    // dropping pixels instead shows black and white bars that are not there.
    QWidget* canvas = overlay->canvas();
    ASSERT_LT(std::min(canvas->width() / 400.0, canvas->height() / 300.0), 0.9) << "the preview is shrunk";
    const QImage preview = canvas->grab().toImage();
    const QRect middle(canvas->width() * 3 / 10, canvas->height() * 3 / 10, canvas->width() * 2 / 5,
                       canvas->height() * 2 / 5);
    int blackOrWhite = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            blackOrWhite += std::abs(qGray(preview.pixel(x, y)) - 128) > 64;
    EXPECT_EQ(blackOrWhite, 0) << "of " << middle.width() * middle.height() << " pixels";

    // The capture mailed is the one taken, pixel for pixel: three per window pixel.
    QTest::mouseClick(overlay->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 20000));
    ASSERT_EQ(got->image.size(), QSize(1200, 900));
    int wrong = 0;
    for (int y = 0; y < 900; y += 7)
        for (int x = 0; x < 1200; ++x)
            wrong += got->image.pixel(x, y) != ((x / 3) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    EXPECT_EQ(wrong, 0);
}
