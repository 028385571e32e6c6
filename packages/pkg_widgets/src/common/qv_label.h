#pragma once
// QVLabel shows a value in one of three views, chosen by the index of its
// ViewType: 0 form; 2 and 5 tile (220 wide); 4 and above table; 1 and 3
// are not implemented (the constructor throws NotImplementedException).
//
// - form: a JSON object or array text as a collapsible tree in the monospaced
//   font; a hex colour code as a colour swatch; anything else in capitals.
// - tile and table: a hex colour code as a swatch; anything else, shortened
//   by transformText, in capitals on one line that fades where it is cut.
//
// The text function is called anew at every rebuild(): on construction, on a
// change of language or locale, and when the owner asks.

#include "pkg_core/src/mixins/qv_tracer_mixin.h"
#include "pkg_core_ui/src/enums/view_type.h"
#include "pkg_widgets/src/common/qv_text_style.h"

#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>

class QTreeView;
class QVText;
class QVDecoratedBox;

class QVLabel : public QWidget, public QVTracerMixin {
    Q_OBJECT

public:
    using TextFunction = std::function<QString()>;
    enum class View { form, tile, table };

    QVLabel(TextFunction text, QVTextStyle style = {}, ViewType viewType = ViewType::form, QWidget* parent = nullptr);

    ViewType viewType() const { return m_viewType; }
    const QVTextStyle& style() const { return m_style; }
    void setStyle(const QVTextStyle& style);
    void setText(TextFunction text);
    // Calls the text function again and shows its value.
    void rebuild();

    // Throws NotImplementedException for the indices without a view.
    static View viewOf(ViewType viewType);
    // The one-line form of a text: JSON spaced out and cut to 64 characters
    // plus "...", anything else with "--" resolved to soft hyphens.
    static QString transformText(const QString& text);
    // A JSON object text as an object; an array text as {"array": [...]};
    // anything else as {"error": text}.
    static nlohmann::ordered_json transformToJsonObject(const QString& text);

    // What is shown now (one of them is set).
    QVText* textView() const { return m_text; }
    QTreeView* jsonView() const { return m_json; }
    QVDecoratedBox* swatch() const { return m_swatch; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void clear();
    void showText(const QString& text, bool oneLine);
    void showJson(const QString& text);
    void showColor(const QString& text);

    TextFunction m_textFunction;
    QVTextStyle m_style;
    ViewType m_viewType;
    View m_view;
    QWidget* m_content = nullptr;
    QVText* m_text = nullptr;
    QTreeView* m_json = nullptr;
    QVDecoratedBox* m_swatch = nullptr;
};
