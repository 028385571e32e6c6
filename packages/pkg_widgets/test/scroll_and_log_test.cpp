#include "kit_test_support.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_widgets/src/behaviors/qv_custom_scroll_behavior.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
#include "pkg_widgets/src/common/qv_scroll_container.h"
#include "pkg_widgets/src/common/qv_scrollbar.h"

#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QWidget* tallContent(int height) {
    auto* w = new QLabel("content");
    w->setMinimumHeight(height);
    return w;
}

void add(QVLogViewerStore& store, const QString& text, ErrorSeverity s = ErrorSeverity::ok, bool bold = false) {
    store.actions.add(QVLogInfo(text, bold, s));
}

void addMany(QVLogViewerStore& store, int n, int from = 1) {
    for (int i = from; i < from + n; ++i) add(store, QStringLiteral("record %1").arg(i));
    drainMicrotasks();
}

} // namespace

TEST(QVScrollContainer, EveryRequestJumpsToTheEndOfItsOwnMoment) {
    ManualTimers timers;
    QVScrollContainer c(tallContent(2000));
    c.setTimerFactory(timers.factory());
    c.resize(200, 300);
    c.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = c.verticalScrollBar();
    EXPECT_TRUE(qobject_cast<QVScrollbar*>(bar));
    EXPECT_EQ(c.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    c.doScrollToBottom();
    timers.advance(20ms);
    c.doScrollToBottom();
    EXPECT_EQ(bar->value(), 0);
    timers.advance(30ms);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Content grows before the second jump: it reaches the new end.
    c.widget()->setMinimumHeight(3000);
    QCoreApplication::processEvents();
    const int before = bar->value();
    timers.advance(20ms);
    EXPECT_GT(bar->value(), before);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(QVScrollContainer, ShortContentDoesNotMoveAndNoPromptShows) {
    ManualTimers timers;
    QVScrollContainer c(tallContent(50));
    c.setTimerFactory(timers.factory());
    c.resize(200, 300);
    c.show();
    QCoreApplication::processEvents();
    c.doScrollToBottom();
    timers.advance(50ms);
    EXPECT_EQ(c.verticalScrollBar()->value(), 0);
    EXPECT_EQ(c.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(c.isScrollToTopShown());
}

TEST(QVScrollContainer, ScrollToTopPromptRules) {
    QVScrollContainer c(tallContent(5000));
    c.resize(200, 300);
    c.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = c.verticalScrollBar();
    bar->setValue(1500);
    EXPECT_FALSE(c.isScrollToTopShown());
    bar->setValue(1350); // up by 150
    EXPECT_FALSE(c.isScrollToTopShown());
    bar->setValue(1250); // up by 250 since the turn
    EXPECT_TRUE(c.isScrollToTopShown());
    bar->setValue(1400);
    EXPECT_TRUE(c.isScrollToTopShown());
    bar->setValue(1500); // down by 250
    EXPECT_FALSE(c.isScrollToTopShown());
    bar->setValue(1200);
    EXPECT_TRUE(c.isScrollToTopShown());
    bar->setValue(150); // within 200 of the top
    EXPECT_FALSE(c.isScrollToTopShown());
}

TEST(QVCustomScrollBehavior, MouseDragScrollsTheContent) {
    EXPECT_EQ(QVCustomScrollBehavior::dragDevices(),
              (std::vector{QVCustomScrollBehavior::PointerDeviceKind::touch, QVCustomScrollBehavior::PointerDeviceKind::mouse,
                           QVCustomScrollBehavior::PointerDeviceKind::trackpad}));
    QVCustomScrollBehavior::install();
    QVScrollContainer c(tallContent(2000));
    c.resize(200, 300);
    c.show();
    QCoreApplication::processEvents();
    QWindow* win = kit_test::windowOf(&c);
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(100, 250));
    QTest::mouseMove(win, QPoint(100, 200));
    QTest::mouseMove(win, QPoint(100, 150));
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(100, 150));
    QCoreApplication::processEvents();
    EXPECT_EQ(c.verticalScrollBar()->value(), 100);
}

TEST(QVLogViewer, ShowsTheLastRecordsOldestFirst) {
    QVLogViewerStore store;
    QVLogViewer v(&store, 100);
    addMany(store, 250);
    QVLogViewerModel* m = v.logModel();
    ASSERT_EQ(m->rowCount(), 100);
    EXPECT_EQ(m->index(0).data().toString(), "record 151");
    EXPECT_EQ(m->index(99).data().toString(), "record 250");
    // Between jobs: the whole log.
    v.setMaxItems(QVLogViewer::all);
    EXPECT_EQ(m->rowCount(), 250);
    EXPECT_EQ(m->index(0).data().toString(), "record 1");
    store.actions.clear();
    drainMicrotasks();
    EXPECT_EQ(m->rowCount(), 0);
}

TEST(QVLogViewer, ABurstWhileBusyGivesOneJumpToTheEndAfterAbout200ms) {
    ManualTimers timers;
    QVLogViewerStore store;
    QVLogViewer v(&store, 100);
    v.setTimerFactory(timers.factory());
    v.resize(600, 200);
    v.show();
    addMany(store, 60);
    timers.advance(300ms);
    QScrollBar* bar = v.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), bar->maximum());
    bar->setValue(0);
    // Ten records within 100 ms.
    for (int i = 0; i < 10; ++i) {
        addMany(store, 1, 100 + i);
        timers.advance(10ms);
    }
    // 100 ms after the first, 10 after the tenth.
    timers.advance(140ms - 10ms);
    EXPECT_EQ(bar->value(), 0) << "the debounce waits 150 ms after the last record";
    timers.advance(10ms); // 150 after the tenth: the jump is scheduled
    EXPECT_EQ(bar->value(), 0);
    timers.advance(49ms);
    EXPECT_EQ(bar->value(), 0);
    timers.advance(1ms); // 200 after the tenth
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(v.logModel()->index(v.logModel()->rowCount() - 1).data().toString(), "record 109");
}

TEST(QVLogViewer, WholeLogNeverMovesTheScrollPosition) {
    ManualTimers timers;
    QVLogViewerStore store;
    QVLogViewer v(&store);
    v.setTimerFactory(timers.factory());
    v.resize(600, 200);
    v.show();
    addMany(store, 80);
    timers.advance(500ms);
    EXPECT_FALSE(v.scrollPending());
    EXPECT_EQ(v.verticalScrollBar()->value(), 0);
    QCoreApplication::processEvents();
    v.verticalScrollBar()->setValue(40);
    ASSERT_EQ(v.verticalScrollBar()->value(), 40);
    addMany(store, 10, 81);
    timers.advance(500ms);
    EXPECT_EQ(v.verticalScrollBar()->value(), 40);
}

TEST(QVLogViewer, RemovingTheViewerCancelsThePendingScroll) {
    ManualTimers timers;
    QVLogViewerStore store;
    auto* v = new QVLogViewer(&store, 100);
    v->setTimerFactory(timers.factory());
    addMany(store, 3);
    EXPECT_TRUE(v->scrollPending());
    delete v;
    timers.advance(500ms); // nothing runs on the deleted viewer (ASan would tell)
    addMany(store, 3);     // nor do the store's signals reach it
    SUCCEED();
}

TEST(QVLogViewer, MultiLineRecordIsOneRowThreeLinesHigh) {
    QVLogViewerStore store;
    QVLogViewer v(&store);
    v.resize(800, 400);
    v.show();
    add(store, "one line");
    add(store, "first\nsecond\nthird");
    drainMicrotasks();
    QCoreApplication::processEvents();
    ASSERT_EQ(v.logModel()->rowCount(), 2);
    const int one = v.visualRect(v.logModel()->index(0)).height();
    const int three = v.visualRect(v.logModel()->index(1)).height();
    EXPECT_GT(one, 0);
    EXPECT_EQ(three, 3 * one);
}

TEST(QVLogViewer, LongTextWrapsAtWordsWithinTheTextCell) {
    QVLogViewerStore store;
    QVLogViewer v(&store, QVLogViewer::all, 10);
    v.resize(600, 400);
    v.show();
    QString words;
    for (int i = 0; i < 60; ++i) words += QStringLiteral("word%1 ").arg(i);
    add(store, "short");
    add(store, words.trimmed());
    drainMicrotasks();
    QCoreApplication::processEvents();
    const int one = v.visualRect(v.logModel()->index(0)).height();
    EXPECT_GT(v.visualRect(v.logModel()->index(1)).height(), one * 3);
}

TEST(QVLogViewer, ColoursBySeverityTimeAlwaysRedBoldFollowsTheRecord) {
    QVLogViewerStore store;
    QVLogViewer v(&store);
    add(store, "w", ErrorSeverity::warning, true);
    add(store, "e", ErrorSeverity::error);
    add(store, "i", ErrorSeverity::info);
    add(store, "o", ErrorSeverity::ok);
    drainMicrotasks();
    QVLogViewerModel* m = v.logModel();
    EXPECT_EQ(m->index(0).data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0xC1, 0x07));
    EXPECT_TRUE(m->index(0).data(QVLogViewerModel::BoldRole).toBool());
    EXPECT_EQ(m->index(1).data(Qt::ForegroundRole).value<QColor>(), QColor(0xDC, 0x35, 0x45));
    EXPECT_EQ(m->index(2).data(Qt::ForegroundRole).value<QColor>(), QColor(0x21, 0x96, 0xF3));
    EXPECT_EQ(m->index(3).data(Qt::ForegroundRole).value<QColor>(), QColor(0x19, 0x87, 0x54));
    // What is painted: the time in red at the row's left, the warning text in amber.
    v.resize(700, 200);
    v.show();
    QCoreApplication::processEvents();
    const QImage img = v.viewport()->grab().toImage();
    auto rowHas = [&](int y0, int y1, int x0, int x1, QColor c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (const QColor p(img.pixel(x, y)); std::abs(p.red() - c.red()) < 30 &&
                    std::abs(p.green() - c.green()) < 30 && std::abs(p.blue() - c.blue()) < 30)
                    return true;
        return false;
    };
    const QRect r0 = v.visualRect(m->index(0));
    EXPECT_TRUE(rowHas(r0.top(), r0.bottom(), 0, 160, QColor(0xDC, 0x35, 0x45)));
    EXPECT_TRUE(rowHas(r0.top(), r0.bottom(), 170, 260, QColor(0xFF, 0xC1, 0x07)));
}
