#pragma once
// Page information of one PDF file as `pdfinfo -box` reports it: one entry per
// page in every list.

#include "pkg_core/src/vo/pdf_rect.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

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

// Makes the PdfInfo of the tool's output fed piece by piece as it arrives,
// keeping only what the record needs: a 200,000-page output is never held
// whole. The record equals PdfInfo(whole output).
class PdfInfoReader {
public:
    // Bytes in the system's text encoding (a character may span two pieces).
    void feed(QByteArrayView bytes);
    void feed(QStringView text);
    // The record; the reader is spent.
    PdfInfo finish();
    // After finish: whether the output held a page count, a whole number not
    // below 0 (the record's 0 pages are then the file's, not a stand-in).
    bool hasPageCount() const { return m_countRead && m_pageCount >= 0; }

private:
    void settleRun();
    void endLine();
    void readLine(QStringView line);

    QStringDecoder m_decoder{QStringDecoder::System};
    // White space collapses as in StringExtension::trimAll: a run of two or
    // more becomes one blank (so a line ending in blanks joins the next).
    bool m_started = false;
    int m_run = 0;
    QChar m_runFirst;
    QString m_line;

    bool m_pagesSeen = false;
    bool m_countRead = false;
    qint64 m_pageCount = 0;
    qint64 m_lastDescribed = 0;
    PdfInfo m_info;
    // Per page, the kinds of line already taken (the first of each counts).
    std::vector<unsigned char> m_taken;
};
