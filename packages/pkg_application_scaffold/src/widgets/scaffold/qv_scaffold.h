#pragma once
// The frame of a page: the app bar on top, the body below it. The frame is
// built once, when the scaffold is placed under its providers (it reads the
// shared QVScaffoldModel then); a change of the model keeps it as it is, so
// the body's state survives.

#include "pkg_application_scaffold/src/models/qv_scaffold_model.h"
#include "pkg_application_scaffold/src/widgets/scaffold/qv_app_bar.h"

#include <QPointer>
#include <QWidget>

class QVScaffold : public QWidget {
public:
    // Takes ownership of appBar and body. The two flags are kept for pages
    // that may need them; this program gives them no effect.
    QVScaffold(QVAppBar* appBar, QWidget* body, bool flag1 = true, bool flag2 = false, QWidget* parent = nullptr);

    QVAppBar* appBar() const { return m_appBar; }
    QWidget* body() const { return m_body; }
    bool flag1() const { return m_flag1; }
    bool flag2() const { return m_flag2; }
    // The page frame, once built (null before the scaffold is placed).
    QWidget* frame() const { return m_frame; }

private:
    QWidget* renderScaffold(QWidget* context, QVScaffoldModel& model);
    QWidget* renderScaffoldNormal(QWidget* context);

    QPointer<QVAppBar> m_appBar;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_frame;
    bool m_flag1;
    bool m_flag2;
};
