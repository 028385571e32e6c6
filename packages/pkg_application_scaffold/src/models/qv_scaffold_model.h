#pragma once
// Frame flags shared by every page, provided at the root. All false at
// creation; no page of this program sets them, so the frame keeps its
// normal form.

#include "pkg_state_management/src/qv_change_notifier.h"

#include <array>

class QVScaffoldModel : public QVChangeNotifier {
public:
    static constexpr int kFlagCount = 4;

    bool flag(int index) const { return m_flags.at(index); }
    // Notifies when the flag changes.
    void setFlag(int index, bool value);

private:
    std::array<bool, kFlagCount> m_flags{};
};
