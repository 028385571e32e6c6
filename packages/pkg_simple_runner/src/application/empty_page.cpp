/*
 * Builds the splash page. pageTitleRow lays out a header icon and the title label in a row, and
 * EmptyPage puts that row into a scaffold's app bar above a body that centres the animation.
 */
#include "pkg_simple_runner/src/application/empty_page.h"

#include "pkg_application_scaffold/src/widgets/scaffold/qv_app_bar.h"
#include "pkg_application_scaffold/src/widgets/scaffold/qv_scaffold.h"
#include "pkg_simple_runner/src/pages/header_icon.h"
#include "pkg_widgets/src/animations/qv_tetris_animation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget* pageTitleRow(const QString& title) {
    // The widgets are made without a parent; the layouts give them to row, which the caller then
    // owns.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(new HeaderIcon(title));
    auto* text = new QLabel(title);
    text->setObjectName(QStringLiteral("appBarTitle"));
    layout->addWidget(text);
    // The stretch takes up the spare width, so the icon and the title stay at the left.
    layout->addStretch(1);
    return row;
}

EmptyPage::EmptyPage(QString title, QWidget* parent) : QWidget(parent), m_title(std::move(title)) {
    auto* body = new QWidget;
    auto* centre = new QVBoxLayout(body);
    centre->addWidget(new QVTetrisAnimation, 0, Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the scaffold fill the whole page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QVScaffold(new QVAppBar(pageTitleRow(m_title)), body, true, false));
}
