#include "pkg_widgets/src/common/qv_build_version_text.h"

#include "pkg_widgets/src/common/qv_kravix_version.h"
#include "pkg_widgets/src/common/qv_text.h"

#include <QHBoxLayout>

namespace {

QWidget* buildLine(QWidget*, QVBuildVersion& record, QWidget*) {
    auto* row = new QWidget;
    row->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QVTextStyle grey;
    grey.color = QColor(0x9E, 0x9E, 0x9E);
    grey.fontSize = 12;
    auto* text = new QVText(QVBuildVersionText::line(record), grey, row);
    text->setObjectName(QStringLiteral("buildVersion"));
    text->setSoftWrap(false);
    layout->addWidget(text, 0, Qt::AlignVCenter);
    layout->addWidget(new QVKravixVersion(row), 0, Qt::AlignVCenter);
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
    const QString bullet = QStringLiteral(" \u2022 ");
    return record.buildText + bullet + record.revisionText + bullet + record.versionText;
}
