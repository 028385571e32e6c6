/*
 * Shows the build line in a row beside a QVKravixVersion. The row is built through a QVConsumer
 * from the provided QVBuildVersion record.
 */
#include "pkg_widgets/src/common/qv_build_version_text.h"

#include "pkg_widgets/src/common/qv_kravix_version.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The builder handed to QVConsumer; of its arguments, only the record is read.
QWidget* buildLine(QWidget*, QVBuildVersion& record, QWidget*) {
    auto* row = new QWidget;
    // Maximum width, so the row is no wider than its content.
    row->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* text = new QLabel(QVBuildVersionText::line(record), row);
    text->setObjectName(QStringLiteral("buildVersion"));
    text->setTextFormat(Qt::PlainText);
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);
    QPalette palette = text->palette();
    // A fixed grey rather than a theme colour, so it stays the same when the theme changes.
    palette.setColor(QPalette::WindowText, QColor(0x9E, 0x9E, 0x9E));
    text->setPalette(palette);
    layout->addWidget(text);
    layout->addWidget(new QVKravixVersion(row));
    return row;
}

} // namespace

QVBuildVersionText::QVBuildVersionText(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QVConsumer<QVBuildVersion>(&buildLine, this));
}

QString QVBuildVersionText::line(const QVBuildVersion& record) {
    // Fields are joined as they are, so empty fields still leave their bullets, e.g. "A •  • C".
    const QString bullet = QStringLiteral(" \u2022 ");
    return record.buildText + bullet + record.revisionText + bullet + record.versionText;
}
