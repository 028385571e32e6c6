// Grabs every visible kit widget in light and dark into the build folder's
// screenshots/ for a look by eye. Checks only that each grab was written.
#include "kit_test_support.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_core_ui/src/flux/qv_log_viewer_store.h"
#include "pkg_state_management/src/qv_microtask.h"
#include "pkg_widgets/src/animations/qv_processing_animation.h"
#include "pkg_widgets/src/animations/qv_spinner.h"
#include "pkg_widgets/src/animations/qv_tetris_animation.h"
#include "pkg_widgets/src/buttons/qv_filled_button.h"
#include "pkg_widgets/src/buttons/qv_icon_button.h"
#include "pkg_widgets/src/common/qv_disabled.h"
#include "pkg_widgets/src/common/qv_label.h"
#include "pkg_widgets/src/common/qv_log_viewer.h"
#include "pkg_widgets/src/common/qv_scroll_container.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/common/qv_tooltip.h"
#include "pkg_widgets/src/decorations/qv_border_container.h"
#include "pkg_widgets/src/decorations/qv_border_decoration.h"
#include "pkg_widgets/src/third_party/blinking_text/blink_text.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMovie>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QWidget* labels() {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    int row = 0;
    auto add = [&](const QString& caption, QWidget* v) {
        g->addWidget(new QLabel(caption), row, 0, Qt::AlignTop);
        g->addWidget(v, row++, 1);
    };
    add("form text", new QVLabel([] { return QString("Start the job"); }));
    add("form #1A2B3C", new QVLabel([] { return QString("#1A2B3C"); }));
    add("form [1,2]", new QVLabel([] { return QString(R"({"name":"x","list":[1,2],"ok":true})"); }));
    add("tile long json", new QVLabel([] { return QString(R"({"key":")" + QString(75, 'v') + R"("})"); }, {}, ViewType::title));
    add("table a--b", new QVLabel([] { return QString("super--cali--fragilistic--expialidocious--word"); }, {}, ViewType::caption));
    auto* narrow = new QVText(QString("SUPER") + QChar::SoftHyphen + "CALIFRAGILISTIC");
    narrow->setFixedWidth(narrow->fontMetrics().horizontalAdvance("SUPER-CALI"));
    add("soft hyphen, narrow", narrow);
    return w;
}

QWidget* buttons() {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(new QVFilledButton({.label = [] { return QString("Start"); }, .color = QColor(0xFF198754)}));
    v->addWidget(new QVFilledButton({.label = [] { return QString("Abort"); }, .color = QColor(0xFFED2E1C), .disabled = true}));
    v->addWidget(new QVFilledButton({.icon = QVIcon::toQIcon(QVIcons::gear, Qt::black), .label = [] { return QString("Theme"); }}));
    v->addWidget(new QVFilledButton({.icon = QVIcon::toQIcon(QVIcons::gear, Qt::black), .tooltip = [] { return QString("Choose"); }}));
    v->addWidget(new QVIconButton(QVIcon::toQIcon(QVIcons::gear, Qt::black), {}, QColor(0x1E, 0x88, 0xE5)));
    v->addWidget(new QVDecoratedBox(QVBorderDecoration::all(Qt::white, Qt::gray, 10,
        {.bottomLeft = true, .bottomRight = true, .shadow = true, .topLeft = true, .topRight = true}), new QLabel("decorated"), {12, 12, 12, 12}));
    v->addWidget(new QVBorderContainer("Production folder", new QLabel("/data/campaign")));
    v->addWidget(new QVBorderContainer("Disabled frame", new QLabel("dimmed"), true));
    return w;
}

QWidget* logViewer(QVLogViewerStore& store) {
    store.actions.add(QVLogInfo("# mirvo_pelk_counter/1.0.0/user@host (macos)", true));
    store.actions.add(QVLogInfo("Start"));
    store.actions.add(QVLogInfo("Reading 3 TSV files", false, ErrorSeverity::info));
    store.actions.add(QVLogInfo("A warning that is long enough to wrap onto a second line of the text cell, so we can see how rows grow", true, ErrorSeverity::warning));
    store.actions.add(QVLogInfo("Error\nwith a second line\nand a third", true, ErrorSeverity::error));
    store.actions.add(QVLogInfo("Ready (1.2 s)"));
    drainMicrotasks();
    auto* v = new QVLogViewer(&store);
    v->setMinimumSize(700, 220);
    return v;
}

QWidget* animations() {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->addWidget(new QVProcessingAnimation(100));
    auto* t = new QVTetrisAnimation;
    t->movie()->jumpToFrame(t->movie()->frameCount() / 2);
    h->addWidget(t);
    BlinkText::Options o;
    o.text = "Download 2.0.0";
    o.style.fontSize = 12;
    o.beginColor = QColor(0x9E, 0x9E, 0x9E);
    o.endColor = QColor(0xED, 0x2E, 0x1C);
    h->addWidget(new BlinkText(o));
    return w;
}

QWidget* scroll() {
    auto* content = new QLabel;
    QString text;
    for (int i = 0; i < 80; ++i) text += QStringLiteral("line %1\n").arg(i);
    content->setText(text);
    auto* c = new QVScrollContainer(content);
    c->setFixedSize(240, 200);
    return c;
}

void shoot(const QString& name, const std::function<QWidget*()>& make) {
    for (bool dark : {false, true}) {
        QWidget root;
        kit_test::applyLook(&root, dark);
        auto* l = new QVBoxLayout(&root);
        l->addWidget(make());
        root.show();
        QCoreApplication::processEvents();
        if (auto* c = root.findChild<QVScrollContainer*>()) {
            c->verticalScrollBar()->setValue(900);
            c->verticalScrollBar()->setValue(600);
            QCoreApplication::processEvents();
        }
        const QString path = kit_test::screenshot(&root, name, dark);
        EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
    }
}

} // namespace

TEST(Screenshots, EveryVisibleWidgetLightAndDark) {
    shoot("labels", labels);
    shoot("buttons", buttons);
    std::vector<std::unique_ptr<QVLogViewerStore>> stores;
    shoot("log_viewer", [&stores] { return logViewer(*stores.emplace_back(std::make_unique<QVLogViewerStore>())); });
    shoot("animations", animations);
    shoot("scroll_container", scroll);
}

TEST(Screenshots, TooltipHint) {
    for (bool dark : {false, true}) {
        QWidget root;
        kit_test::applyLook(&root, dark);
        auto* l = new QVBoxLayout(&root);
        auto* t = new QVTooltip([] { return QString("Starts the job"); }, new QLabel("hover me"));
        l->addWidget(t);
        root.show();
        t->showHint();
        QCoreApplication::processEvents();
        ASSERT_TRUE(t->isHintVisible());
        auto* hint = t->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QWidget* shown = nullptr;
        for (QWidget* c : t->findChildren<QWidget*>()) if (c->isWindow()) shown = c;
        ASSERT_TRUE(shown);
        (void)hint;
        kit_test::screenshot(shown, "tooltip_hint", dark);
    }
}

TEST(Screenshots, TextIsReadableOnTheDarkTheme) {
    QWidget root;
    kit_test::applyLook(&root, true);
    auto* l = new QVBoxLayout(&root);
    auto* t = new QVText("x");
    l->addWidget(t);
    root.show();
    QCoreApplication::processEvents();
    const QColor window = root.palette().color(QPalette::Window);
    EXPECT_LT(window.lightness(), 60);
    EXPECT_GT(t->effectiveColor().lightness(), 150) << t->effectiveColor().name().toStdString() << " "
                                                    << t->palette().color(QPalette::WindowText).name().toStdString();
}
