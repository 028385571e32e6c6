#include "pkg_application_scaffold/src/widgets/scaffold/qv_scaffold.h"

#include "pkg_state_management/src/qv_consumer.h"

#include "pkg_themes/src/base/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// Paints the theme's page background itself: palettes do not reach below
// the style sheet the theme sets at the root.
class ScaffoldFrame : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Theme::of(this).scaffoldBackgroundColor);
    }
};

} // namespace

QVScaffold::QVScaffold(QVAppBar* appBar, QWidget* body, bool flag1, bool flag2, QWidget* parent)
    : QWidget(parent), m_appBar(appBar), m_body(body), m_flag1(flag1), m_flag2(flag2) {
    setObjectName(QStringLiteral("qvScaffold"));
    // Kept here, out of sight, until the frame takes them.
    for (QWidget* w : {static_cast<QWidget*>(appBar), body})
        if (w) {
            w->setParent(this);
            w->hide();
        }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QVConsumer<QVScaffoldModel>([this](QWidget* context, QVScaffoldModel& model, QWidget*) {
        auto* consumer = static_cast<QVConsumer<QVScaffoldModel>*>(context);
        return consumer->child() ? consumer->child() : renderScaffold(context, model);
    }));
}

QWidget* QVScaffold::renderScaffold(QWidget* context, QVScaffoldModel&) { return renderScaffoldNormal(context); }

QWidget* QVScaffold::renderScaffoldNormal(QWidget*) {
    auto* frame = new ScaffoldFrame;
    frame->setObjectName(QStringLiteral("qvScaffoldFrame"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_appBar) {
        column->addWidget(m_appBar);
        m_appBar->show();
    }
    if (m_body) {
        column->addWidget(m_body, 1);
        m_body->show();
    }
    // The frame fills the page even when the body keeps to its own height.
    column->addStretch(0);
    m_frame = frame;
    return frame;
}
