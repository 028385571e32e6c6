#pragma once
// The footer's grey line "Build … • Revision … • Version …" of the provided
// build-version record, followed by the release check's download link.

#include "pkg_core/src/vo/qv_build_version.h"
#include "pkg_state_management/src/qv_consumer.h"

class QVBuildVersionText : public QWidget {
    Q_OBJECT

public:
    explicit QVBuildVersionText(QWidget* parent = nullptr);

    static QString line(const QVBuildVersion& record);
};
