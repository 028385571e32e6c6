/*
 * Builds the gear spinner lazily on the first Polish event, when the theme's primary colour for
 * this widget can be read. It then adds the spinner to a zero-margin vertical layout inside the
 * fixed square; until that event, spinner() returns null.
 */
#include "pkg_widgets/src/animations/qv_processing_animation.h"

#include "pkg_widgets/src/animations/qv_spinner.h"
#include "pkg_icons/src/widgets/qv_icon.h"
#include "pkg_widgets/src/common/kit_theme.h"

#include <QEvent>
#include <QVBoxLayout>

QVProcessingAnimation::QVProcessingAnimation(double size, QWidget* parent) : QWidget(parent), m_size(size) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFixedSize(int(size), int(size));
}

bool QVProcessingAnimation::event(QEvent* e) {
    // The colour comes from the theme above, known once this is placed.
    if (e->type() == QEvent::Polish && !m_spinner) {
        m_spinner = new QVSpinner(QVIcon::toQIcon(QVIcons::gear, Qt::black), std::chrono::milliseconds(3600), m_size, KitTheme::primary(this));
        layout()->addWidget(m_spinner);
    }
    return QWidget::event(e);
}
