#pragma once
// Wraps the application's provider tree once at start-up; the default returns
// its argument unchanged.

#include <QWidget>
#include <functional>

struct ApplicationWrapperBuilder {
    std::function<QWidget*(QWidget* child)> builder = [](QWidget* child) { return child; };
};
