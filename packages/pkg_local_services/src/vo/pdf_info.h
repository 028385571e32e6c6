#pragma once
// Page information of one PDF file as `pdfinfo -box` reports it: one entry per
// page in every list.

#include "pkg_core/src/vo/pdf_rect.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

struct PdfInfo {
    // The zero record: 0 pages, empty lists.
    PdfInfo() = default;
    // From the tool's standard output; no data gives the zero record.
    explicit PdfInfo(const std::optional<QString>& data);

    static const PdfInfo& zero();
    // The zero record, telling why no page information could be read.
    static PdfInfo failed(QString reason);

    nlohmann::ordered_json toJson() const;

    qint64 pageCount = 0;
    QList<PdfRect> pageSize;
    QList<double> pageRotation;
    QList<PdfRect> mediaBox;
    QList<PdfRect> cropBox;
    QList<PdfRect> bleedBox;
    QList<PdfRect> trimBox;
    QList<PdfRect> artBox;
    // Unset when the file was read; otherwise why it was not (missing file, tool failed).
    // A failed record still has 0 pages, so callers that only count keep working.
    std::optional<QString> failure;
};
