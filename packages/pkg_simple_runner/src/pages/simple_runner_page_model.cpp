/*
 * Progress setters store a value and notify listeners only on an actual change, so repeated
 * identical progress events cause no redraws.
 */
#include "pkg_simple_runner/src/pages/simple_runner_page_model.h"

#include <algorithm>

namespace {

template <typename V>
bool store(V& field, V value) {
    // Compares before assigning; the returned bool tells the caller whether to notify.
    if (field == value) return false;
    field = std::move(value);
    return true;
}

} // namespace

void SimpleRunnerPageModel::setCurrent(int value) {
    if (store(m_current, value)) notifyListeners();
}

void SimpleRunnerPageModel::setTotal(int value) {
    // The given value equal to the stored one changes nothing, even below 1.
    if (value == m_total) return;
    // With total 1, setTotal(0) stores 1 again yet still notifies, because 0 differed from the
    // stored value.
    m_total = std::max(value, 1);
    notifyListeners();
}

void SimpleRunnerPageModel::setCurrentSecondary(int value) {
    if (store(m_currentSecondary, value)) notifyListeners();
}

void SimpleRunnerPageModel::setTotalSecondary(int value) {
    if (store(m_totalSecondary, value)) notifyListeners();
}

void SimpleRunnerPageModel::setMessage(std::optional<QString> value) {
    if (store(m_message, std::move(value))) notifyListeners();
}
