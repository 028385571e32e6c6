#include "kit_test_support.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_state_management/src/one_shot_timer.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_widgets/src/behaviors/qv_custom_scroll_behavior.h"
#include "pkg_widgets/src/common/kit_theme.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
#include "pkg_widgets/src/common/qv_monospace_font.h"
#include "pkg_widgets/src/common/qv_scroll_container.h"
#include "pkg_widgets/src/common/qv_scrollbar.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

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

// Wraps onto two lines in a viewer 600 wide: the long word cannot follow.
const QString kTwoLines = QStringLiteral("record 121 ") + QString(40, QLatin1Char('x'));

void addMany(QVLogViewerStore& store, int n, int from = 1) {
    for (int i = from; i < from + n; ++i) add(store, QStringLiteral("record %1").arg(i));
    drainMicrotasks();
}

// The view at its end: the bar at its maximum, the last row whole in sight.
void expectShowsItsEnd(QVLogViewer& v) {
    QScrollBar* bar = v.verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect last = v.rowRect(v.logModel()->rowCount() - 1);
    EXPECT_LE(last.bottom(), v.viewport()->height());
    EXPECT_GT(last.top(), 0);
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

// Bouncing physics: a drag past the top pulls the content down, and it
// springs back; a drag up scrolls. Without physics the content stops at
// its ends.
TEST(QVCustomScrollBehavior, BouncingPhysicsOvershootsAndSpringsBack) {
    QVCustomScrollBehavior::install();
    for (const bool bouncing : {true, false}) {
        SCOPED_TRACE(bouncing);
        QVScrollContainer c(tallContent(2000));
        if (bouncing) c.setPhysics(QVScrollPhysics::bouncing);
        c.resize(200, 300);
        c.show();
        QCoreApplication::processEvents();
        QWindow* win = kit_test::windowOf(&c);
        const int restY = c.widget()->y();
        QTest::mousePress(win, Qt::LeftButton, {}, QPoint(100, 50));
        for (int y = 60; y <= 200; y += 10) QTest::mouseMove(win, QPoint(100, y));
        QCoreApplication::processEvents();
        EXPECT_EQ(c.verticalScrollBar()->value(), 0);
        if (bouncing) {
            EXPECT_GT(c.widget()->y(), restY + 50);
        } else {
            EXPECT_EQ(c.widget()->y(), restY);
        }
        QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(100, 200));
        QDeadlineTimer deadline(3000);
        while (c.overshoot() != 0 && !deadline.hasExpired()) QTest::qWait(20);
        EXPECT_EQ(c.widget()->y(), restY);
        EXPECT_EQ(c.verticalScrollBar()->value(), 0);
        // A drag up scrolls in both.
        QTest::mousePress(win, Qt::LeftButton, {}, QPoint(100, 250));
        for (int y = 240; y >= 100; y -= 10) QTest::mouseMove(win, QPoint(100, y));
        QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(100, 100));
        QCoreApplication::processEvents();
        EXPECT_GT(c.verticalScrollBar()->value(), 50);
    }
}

TEST(QVLogViewer, ShowsTheLastRecordsOldestFirst) {
    QVLogViewerStore store;
    QVLogViewer v(&store, 100);
    v.resize(600, 300);
    v.show();
    // In three bursts, so the window fills and then slides between updates.
    addMany(store, 60);
    addMany(store, 60, 61);
    add(store, kTwoLines);
    addMany(store, 129, 122);
    QCoreApplication::processEvents();
    QVLogViewerModel* m = v.logModel();
    ASSERT_EQ(m->rowCount(), 100);
    EXPECT_EQ(m->index(0).data().toString(), "record 151");
    EXPECT_EQ(m->index(99).data().toString(), "record 250");
    EXPECT_EQ(m->index(0).data(QVLogViewerModel::IdRole), QVariant(store.at(150).id()));
    v.setMaxItems(130); // the two-line record now shows, a row of its own height
    ASSERT_EQ(m->index(0).data().toString(), kTwoLines);
    EXPECT_EQ(v.rowRect(0).height(), 2 * v.rowRect(1).height());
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
    v.setTimerFactory(timers.factory(), [&timers] { return timers.now(); });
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

TEST(QVLogViewer, WholeLogAsksForNoScrollAndAViewScrolledUpStaysPut) {
    ManualTimers timers;
    QVLogViewerStore store;
    QVLogViewer v(&store);
    v.setTimerFactory(timers.factory(), [&timers] { return timers.now(); });
    v.resize(600, 200);
    v.show();
    addMany(store, 80);
    timers.advance(500ms);
    EXPECT_FALSE(v.scrollPending());
    QCoreApplication::processEvents();
    v.verticalScrollBar()->setValue(40);
    ASSERT_EQ(v.verticalScrollBar()->value(), 40);
    addMany(store, 10, 81);
    timers.advance(500ms);
    EXPECT_EQ(v.verticalScrollBar()->value(), 40);
}

// Where the view stands after its rows change: at the end it stays at the
// end; scrolled up, the record at its top stays where it was, also when the
// last 100 records become the whole log (a job's end) or the window slides.
TEST(QVLogViewer, AtTheEndStaysAtTheEndElseKeepsItsRecord) {
    enum class Change { switchToAll, addWhileBusy, addWhileIdle };
    struct Case {
        const char* name;
        double maxItems;
        bool atEnd;
        Change change;
    };
    const Case cases[] = {
        {"end, the job ends", 100, true, Change::switchToAll},
        {"scrolled up, the job ends", 100, false, Change::switchToAll},
        {"end, the window slides", 100, true, Change::addWhileBusy},
        {"scrolled up, the window slides", 100, false, Change::addWhileBusy},
        {"end, lines after the job", QVLogViewer::all, true, Change::addWhileIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualTimers timers;
        QVLogViewerStore store;
        QVLogViewer v(&store, c.maxItems);
        v.setTimerFactory(timers.factory(), [&timers] { return timers.now(); });
        v.resize(600, 300);
        v.show();
        addMany(store, 250);
        timers.advance(500ms);
        // The view lays its rows out once per pass of the event loop.
        QCoreApplication::processEvents();
        QScrollBar* bar = v.verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        ASSERT_EQ(bar->value(), bar->maximum());
        QVLogViewerModel* m = v.logModel();
        // Scrolled up: record 180 at the top, 5 px of it above the view.
        const int row180 = 179 - m->firstShown();
        if (!c.atEnd) bar->setValue(v.rowRect(row180).top() - v.rowRect(0).top() + 10 + 5);
        const int y180 = v.rowRect(179 - m->firstShown()).top();
        switch (c.change) {
        case Change::switchToAll: v.setMaxItems(QVLogViewer::all); break;
        case Change::addWhileBusy:
        case Change::addWhileIdle: addMany(store, 5, 251); break;
        }
        QCoreApplication::processEvents();
        if (c.atEnd) {
            expectShowsItsEnd(v);
            EXPECT_EQ(m->record(m->rowCount() - 1).text(), store.at(store.rowCount() - 1).text());
        } else {
            EXPECT_EQ(v.rowRect(179 - m->firstShown()).top(), y180);
            EXPECT_EQ(y180, -5);
        }
    }
}

// The same when the rows stay and the view changes: a finished log whose
// window grows a bar or narrows (its rows wrap onto more lines) still shows
// its last record; one scrolled up keeps the record at its top.
TEST(QVLogViewer, AtTheEndStaysAtTheEndWhenTheViewChangesSize) {
    struct Case {
        const char* name;
        bool atEnd;
        QSize to;
    };
    const Case cases[] = {
        {"end, lower", true, {600, 150}},
        {"end, narrower", true, {450, 300}},
        {"end, wider", true, {800, 300}},
        {"scrolled up, lower", false, {600, 150}},
        {"scrolled up, narrower", false, {450, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVLogViewerStore store;
        QVLogViewer v(&store);
        v.resize(600, 300);
        v.show();
        // One line each at 600 wide, two at 450.
        for (int i = 1; i <= 250; ++i) add(store, QStringLiteral("record %1 of a job that wrote a longer line").arg(i));
        drainMicrotasks();
        QCoreApplication::processEvents();
        QScrollBar* bar = v.verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        ASSERT_EQ(bar->value(), bar->maximum());
        const int oneLine = v.rowRect(0).height();
        ASSERT_EQ(v.rowRect(179).height(), oneLine);
        if (!c.atEnd) {
            // Record 180 at the top, 5 px of it above the view.
            bar->setValue(v.rowRect(179).top() - v.rowRect(0).top() + 10 + 5);
            ASSERT_EQ(v.rowRect(179).top(), -5);
        }
        v.resize(c.to);
        QCoreApplication::processEvents();
        if (c.to.width() < 600) { ASSERT_EQ(v.rowRect(179).height(), 2 * oneLine); }
        if (c.atEnd) {
            expectShowsItsEnd(v);
        } else {
            EXPECT_EQ(v.rowRect(179).top(), -5);
        }
    }
}

TEST(QVLogViewer, RemovingTheViewerCancelsThePendingScroll) {
    ManualTimers timers;
    QVLogViewerStore store;
    auto* v = new QVLogViewer(&store, 100);
    int fired = 0;
    const TimerFactory manual = timers.factory();
    v->setTimerFactory(
        [&fired, manual](std::chrono::milliseconds delay, std::function<void()> callback) {
            return manual(delay, [&fired, callback] {
                ++fired;
                callback();
            });
        },
        [&timers] { return timers.now(); });
    addMany(store, 3);
    EXPECT_TRUE(v->scrollPending());
    delete v;
    timers.advance(500ms); // nothing runs on the deleted viewer
    addMany(store, 3);     // nor do the store's signals reach it
    timers.advance(500ms);
    EXPECT_EQ(fired, 0);
}

// The log keeps each record on one line: a text that arrives with line
// breaks is one row, wrapped like any other text, its time at the top.
TEST(QVLogViewer, ARecordWithLineBreaksIsOneRowWithItsTimeAtTheTop) {
    QVLogViewerStore store;
    QVLogViewer v(&store);
    v.resize(800, 400);
    v.show();
    add(store, "one line");
    add(store, "first\nsecond\nthird " + QString(120, QLatin1Char('x')), ErrorSeverity::error);
    drainMicrotasks();
    QCoreApplication::processEvents();
    ASSERT_EQ(v.logModel()->rowCount(), 2);
    EXPECT_EQ(v.logModel()->index(1).data().toString(), "first\\nsecond\\nthird " + QString(120, QLatin1Char('x')));
    const QRect one = v.rowRect(0);
    const QRect row = v.rowRect(1);
    EXPECT_GT(one.height(), 0);
    EXPECT_GT(row.height(), one.height());
    // The time (red) only in the row's first line.
    const QImage img = v.viewport()->grab().toImage();
    auto redIn = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < QVLogViewer::timeCellWidth; ++x)
                if (const QColor p(img.pixel(x, y)); p.red() > 150 && p.green() < 120) return true;
        return false;
    };
    EXPECT_TRUE(redIn(row.top(), row.top() + one.height()));
    EXPECT_FALSE(redIn(row.top() + one.height(), row.bottom()));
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
    const int one = v.rowRect(0).height();
    EXPECT_GT(v.rowRect(1).height(), one * 3);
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
    // What is painted: the time in red at the row's left, the warning text in
    // amber, each in a shade legible on the log's background.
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
    const QRect r0 = v.rowRect(0);
    EXPECT_TRUE(rowHas(r0.top(), r0.bottom(), 0, 160, KitTheme::legibleOnLog(&v, QColor(0xDC, 0x35, 0x45))));
    EXPECT_TRUE(rowHas(r0.top(), r0.bottom(), 170, 260, KitTheme::legibleOnLog(&v, QColor(0xFF, 0xC1, 0x07))));
}

// Characters wider than the monospaced advance (CJK, or symbols drawn by a
// fallback font) are wrapped by the width they take: every line ends inside
// the text cell, none is cut off at its edge.
TEST(QVLogViewer, WideCharactersWrapByTheirRealWidth) {
    QFont logFont = QVMonospaceFont::apply(QFont());
    logFont.setPixelSize(11);
    const QFontMetricsF fm(logFont);
    const qreal advance = fm.horizontalAdvance(QStringLiteral("MMMMMMMMMM")) / 10;
    // The widest of these that the machine draws: CJK where a CJK font is
    // installed, else a symbol from a fallback font.
    QString wide;
    qreal width = 0;
    for (const QString& c : {QStringLiteral("漢"), QStringLiteral("字"), QStringLiteral("■"), QStringLiteral("Ｗ"),
                             QStringLiteral("⚫"), QStringLiteral("∰")}) {
        if (const qreal w = fm.horizontalAdvance(c); w > width) {
            width = w;
            wide = c;
        }
    }
    if (width < advance * 1.3) GTEST_SKIP() << "no character here is drawn wider than the monospaced advance";
    std::cout << "wide character " << wide.toStdString() << ": " << width << " px against " << advance << "\n";

    QVLogViewerStore store;
    QVLogViewer v(&store, QVLogViewer::all, 10);
    v.resize(600, 400);
    v.show();
    add(store, "one line");
    add(store, wide.repeated(60), ErrorSeverity::error);
    add(store, QStringLiteral("mixed ") + wide.repeated(20) + QStringLiteral(" and plain words ") + wide.repeated(20),
        ErrorSeverity::error);
    drainMicrotasks();
    QCoreApplication::processEvents();
    const int textCell = v.viewport()->width() - 20 - QVLogViewer::textCellInset;
    const int cellRight = 10 + QVLogViewer::timeCellWidth + textCell;
    const QImage img = v.viewport()->grab().toImage();
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const QRect r = v.rowRect(row);
        // All of the text is there: as many lines as its width needs.
        const int lines = int(std::ceil(60 * width / textCell));
        EXPECT_GE(r.height(), (lines - 1) * v.rowRect(0).height()) << lines;
        int inkRight = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (const QColor p(img.pixel(x, y)); p.red() > 150 && p.green() < 120) inkRight = std::max(inkRight, x);
        EXPECT_GT(inkRight, cellRight - 3 * width);
        EXPECT_LE(inkRight, cellRight);
    }
}
