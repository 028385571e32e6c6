#pragma once
// Stacks providers above one child: the first is outermost, so the create of
// each layer can read every layer before it (not the ones after it). The
// layers are handed over unplaced; a child a layer was given is replaced.
// An empty list stands for one placeholder provider.

#include "pkg_state_management/src/single_child_widget.h"

#include <QList>

class QVMultiProvider final : public SingleChildWidget {
    Q_OBJECT

public:
    QVMultiProvider(QList<SingleChildWidget*> providers, QWidget* child, QWidget* parent = nullptr);

private:
    void didMount() override {}
};
