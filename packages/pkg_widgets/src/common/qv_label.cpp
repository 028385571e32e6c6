/*
 * Shows one text value as plain text, as a JSON tree or as a colour swatch, depending on the view
 * and on what the text looks like. rebuild() calls the text function and picks one show* method.
 * showText reuses an existing QVText, while showJson and showColor always discard the current
 * content through clear(). m_content holds whatever is in the layout now, and at most one of
 * m_text, m_json and m_swatch is set.
 */
#include "pkg_widgets/src/common/qv_label.h"

#include "pkg_colors/src/models/rgb.h"
#include "pkg_core/src/exceptions/not_implemented_exception.h"
#include "pkg_core/src/extensions/string_extension.h"
#include "pkg_core/src/utils/looks_like_util.h"
#include "pkg_core_ui/src/extensions/color_extension.h"
#include "pkg_widgets/src/common/qv_monospace_font.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/decorations/qv_border_decoration.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Strings show without quotes; other scalars show as JSON, such as true, 3 or null.
QString jsonScalarText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// Each object member or array element becomes a key and value row. Nested containers recurse under
// the key item, and their value cell shows the size. Example: {"a":[1,2]} gives the row a [2],
// with the child rows 0 1 and 1 2.
void addJsonRows(QStandardItem* parent, const nlohmann::ordered_json& value) {
    auto addRow = [parent](const QString& key, const nlohmann::ordered_json& v) {
        auto* keyItem = new QStandardItem(key);
        auto* valueItem = new QStandardItem();
        if (v.is_object()) {
            valueItem->setText(QStringLiteral("{%1}").arg(v.size()));
            addJsonRows(keyItem, v);
        } else if (v.is_array()) {
            valueItem->setText(QStringLiteral("[%1]").arg(v.size()));
            addJsonRows(keyItem, v);
        } else {
            valueItem->setText(jsonScalarText(v));
        }
        keyItem->setEditable(false);
        valueItem->setEditable(false);
        parent->appendRow({keyItem, valueItem});
    };
    if (value.is_object()) {
        for (const auto& [k, v] : value.items()) addRow(QString::fromStdString(k), v);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) addRow(QString::number(i), value[i]);
    }
}

// An unusable code (#abc has no defined colour in the colour library) shows
// as its three digits doubled.
QColor swatchColor(const QString& code) {
    try {
        return RgbExtension::toColor(RGB::fromString(code));
    } catch (...) {
        const QColor c(code);
        return c.isValid() ? c : QColor(Qt::transparent);
    }
}

} // namespace

QVLabel::QVLabel(TextFunction text, QVTextStyle style, ViewType viewType, QWidget* parent)
    : QWidget(parent), m_textFunction(std::move(text)), m_style(std::move(style)), m_viewType(viewType),
      m_view(viewOf(viewType)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_view == View::tile) setFixedWidth(220);
    rebuild();
}

QVLabel::View QVLabel::viewOf(ViewType viewType) {
    // Cases go by the enum's integer value. Example: an index of 4 or any higher index falls to
    // table.
    switch (int(viewType)) {
    case 0: return View::form;
    case 1:
    case 3: throw NotImplementedException();
    case 2:
    case 5: return View::tile;
    default: return View::table;
    }
}

void QVLabel::setStyle(const QVTextStyle& style) {
    m_style = style;
    rebuild();
}

void QVLabel::setText(TextFunction text) {
    m_textFunction = std::move(text);
    rebuild();
}

void QVLabel::rebuild() {
    // A missing text function shows as an empty string.
    const QString v = m_textFunction ? m_textFunction() : QString();
    if (m_view == View::form) {
        // In form, JSON is tested before colour. The text is put in capitals only at the end, so
        // JSON keys keep their case there.
        if (looksLikeJson(v)) return showJson(v);
        if (looksLikeHexColor(v)) return showColor(v);
        return showText(v.toUpper(), false);
    }
    if (looksLikeHexColor(v)) return showColor(v);
    // In tile and table, the capitals come before transformText, so shortened JSON shows in
    // capitals as well.
    showText(transformText(v.toUpper()), true);
}

void QVLabel::clear() {
    if (m_content) {
        // Hiding takes the old widget out of the layout at once, while deleteLater frees it only
        // when control is back in the event loop.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = nullptr;
    m_text = nullptr;
    m_json = nullptr;
    m_swatch = nullptr;
}

void QVLabel::showText(const QString& text, bool oneLine) {
    // A text view that is already shown is only restyled and refilled, not replaced.
    if (!m_text) {
        clear();
        m_text = new QVText();
        m_content = m_text;
        layout()->addWidget(m_text);
    }
    m_text->setStyle(m_style);
    m_text->setFadeOverflow(oneLine);
    m_text->setMaxLines(oneLine ? std::optional<int>(1) : std::nullopt);
    m_text->setText(text);
}

void QVLabel::showJson(const QString& text) {
    clear();
    auto* model = new QStandardItemModel(0, 2);
    addJsonRows(model->invisibleRootItem(), transformToJsonObject(text));
    m_json = new QTreeView();
    // The tree view owns the model, so both go away together when clear() deletes the content.
    model->setParent(m_json);
    m_json->setModel(model);
    m_json->header()->hide();
    m_json->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_json->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_json->setFrameShape(QFrame::NoFrame);
    m_json->expandAll();
    m_content = new QVMonospaceFont(m_json);
    layout()->addWidget(m_content);
}

void QVLabel::showColor(const QString& text) {
    clear();
    // The 18 x 18 swatch with an empty margin of 3 on its left.
    auto* holder = new QWidget();
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(3, 0, 0, 0);
    m_swatch = new QVDecoratedBox(
        QVBorderDecoration::allRound(Qt::black, {.backgroundColor = swatchColor(text), .borderRadius = 2.5, .borderWidth = 2}));
    m_swatch->setFixedSize(18, 18);
    row->addWidget(m_swatch);
    row->addStretch();
    m_content = holder;
    layout()->addWidget(holder);
}

// Example: a JSON text that is 70 characters long after the spacing is cut to its first 64
// characters plus "...", 67 in all; one of 64 characters or fewer is kept whole.
QString QVLabel::transformText(const QString& text) {
    if (looksLikeJson(text)) {
        QString t = text;
        t.replace(QStringLiteral("\":"), QStringLiteral("\": "));
        t.replace(QStringLiteral("\","), QStringLiteral("\", "));
        t.replace(QStringLiteral(",\""), QStringLiteral(", \""));
        if (t.size() < 65) return t;
        return stringSlice(t, 0, 64) + QStringLiteral("...");
    }
    return StringExtension::resolveSoftHyphen(text);
}

nlohmann::ordered_json QVLabel::transformToJsonObject(const QString& text) {
    // A top-level array is wrapped into an object, since only an object passes the check below.
    // Example: [1,2] becomes {"array":[1,2]}.
    const QString wrapped = looksLikeJsonArray(text) ? QStringLiteral("{\"array\":") + text + QStringLiteral("}") : text;
    // With exceptions off, malformed text yields a discarded value instead of throwing, and it
    // ends up as {"error": text}.
    const auto parsed = nlohmann::ordered_json::parse(wrapped.toStdString(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        nlohmann::ordered_json error = nlohmann::ordered_json::object();
        error["error"] = text.toStdString();
        return error;
    }
    return parsed;
}

void QVLabel::changeEvent(QEvent* e) {
    // The text function may return translated or locale-formatted text, so it is called again on
    // these changes.
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::LocaleChange) rebuild();
    QWidget::changeEvent(e);
}
