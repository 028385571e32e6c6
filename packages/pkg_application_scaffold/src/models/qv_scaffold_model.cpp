/*
 * Keeps four frame flags; setFlag throws std::out_of_range past index 3 and notifies listeners
 * only on change.
 */
#include "pkg_application_scaffold/src/models/qv_scaffold_model.h"

void QVScaffoldModel::setFlag(int index, bool value) {
    if (m_flags.at(index) == value) return;
    m_flags.at(index) = value;
    notifyListeners();
}
