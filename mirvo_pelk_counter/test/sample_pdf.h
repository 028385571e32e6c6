#pragma once
// A small PDF of A5 pages written with QPdfWriter, for the tests and the
// benchmarks (needs a QGuiApplication).

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

inline void writeSamplePdf(const QString& file, int pages) {
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i) writer.newPage();
        painter.drawRect(20, 20, 200, 100);
    }
}
