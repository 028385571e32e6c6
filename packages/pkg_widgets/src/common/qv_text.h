#pragma once
// QVText: the one plain text element of the kit. Shows its text in the
// inherited font and palette text colour, merged with its style.
//
// - fadeOverflow: one line; where it is cut, the text fades out.
// - otherwise softWrap (default true) wraps at word boundaries, breaking a
//   word only when it does not fit a line; soft hyphens (U+00AD) are break
//   points that show a hyphen only where the line breaks.
// - maxLines: at most that many lines.

#include "pkg_widgets/src/common/qv_text_style.h"

#include <QWidget>
#include <optional>

class QTextLayout;

class QVText : public QWidget {
    Q_OBJECT

public:
    explicit QVText(QString text = {}, QVTextStyle style = {}, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const QVTextStyle& style() const { return m_style; }
    void setStyle(const QVTextStyle& style);

    bool fadeOverflow() const { return m_fadeOverflow; }
    void setFadeOverflow(bool fade);
    std::optional<bool> softWrap() const { return m_softWrap; }
    void setSoftWrap(std::optional<bool> wrap);
    std::optional<int> maxLines() const { return m_maxLines; }
    void setMaxLines(std::optional<int> lines);

    // The font and colour drawn with (inherited ones merged with the style).
    QFont effectiveFont() const;
    QColor effectiveColor() const;
    // The lines shown at a given width, as drawn (soft hyphens resolved).
    QStringList linesForWidth(int width) const;
    // True when a one-line text is cut at the current width (and faded).
    bool isFaded() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wraps(); }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool wraps() const;
    // Line feeds become line separators, which the layout breaks at.
    QString shownText() const;
    // Lays the text out at width; returns how many lines are kept.
    int layout(QTextLayout& tl, qreal width) const;
    void changed();

    QString m_text;
    QVTextStyle m_style;
    bool m_fadeOverflow = false;
    std::optional<bool> m_softWrap;
    std::optional<int> m_maxLines;
};
