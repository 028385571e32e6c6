#pragma once
// A program's extra widgets for the footer row, built at every build of the
// row with the row as context. The default builds an empty zero-size box.

#include <QWidget>
#include <functional>

struct FooterWidgetsBuilder {
    std::function<QWidget*(QWidget* context)> builder = [](QWidget*) {
        auto* box = new QWidget;
        box->setFixedSize(0, 0);
        return box;
    };
};
