#pragma once
// Base of every model. Notifies only while it has listeners and is not
// disposed; disposing twice is harmless and a disposed notifier stays silent.

#include "pkg_state_management/src/change_notifier.h"

class QVChangeNotifier : public ChangeNotifier {
public:
    void notifyListeners() override;
    void dispose() override;

private:
    bool m_disposed = false;
};
