/*
 * Checks QVLabel, which picks a view for the string its text function returns. A "#" hex colour
 * code gives a swatch. JSON in form view gives a tree in a monospaced font. Anything else gives
 * capitalised text, which transformText spaces and cuts when it is JSON and which gets soft
 * hyphens for "--". The view type fixes width, line limit and fading. The QVText tests cover
 * wrapping, line limits, soft hyphens and style merging, and the last test covers QVMonospaceFont.
 */
#include "kit_test_support.h"
#include "pkg_core/src/exceptions/not_implemented_exception.h"
#include "pkg_widgets/src/common/qv_label.h"
#include "pkg_widgets/src/common/qv_monospace_font.h"
#include "pkg_widgets/src/common/qv_text.h"
#include "pkg_widgets/src/decorations/qv_border_decoration.h"

#include <QAbstractItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Builds a label with a fixed text function and form view by default. The caller owns it; the
// tests wrap it in unique_ptr.
QVLabel* label(const QString& v, ViewType type = ViewType::form) {
    return new QVLabel([v] { return v; }, {}, type);
}

// U+00AD, which is invisible unless a line breaks at it.
const QChar kSoft = QChar::SoftHyphen;

} // namespace

// Form view gives a text view in capitals with no line limit, and neither a tree nor a swatch.
TEST(QVLabel, FormViewShowsPlainTextInCapitalsOnAnyNumberOfLines) {
    std::unique_ptr<QVLabel> l(label("Start"));
    ASSERT_TRUE(l->textView());
    EXPECT_EQ(l->textView()->text(), "START");
    EXPECT_FALSE(l->textView()->maxLines().has_value());
    EXPECT_FALSE(l->jsonView());
    EXPECT_FALSE(l->swatch());
}

TEST(QVLabel, HexCodesSelectTheSwatchAndNoText) {
    for (const QString code : {"#1A2B3C", "#abc"}) {
        std::unique_ptr<QVLabel> l(label(code));
        ASSERT_TRUE(l->swatch()) << code.toStdString();
        EXPECT_FALSE(l->textView());
        EXPECT_EQ(l->swatch()->size(), QSize(18, 18));
        const QVBoxDecoration& d = l->swatch()->decoration();
        EXPECT_EQ(d.borderColor, QColor(Qt::black));
        EXPECT_DOUBLE_EQ(d.borderWidth, 2);
        for (double r : {d.topLeft, d.topRight, d.bottomLeft, d.bottomRight}) EXPECT_DOUBLE_EQ(r, 2.5);
    }
    std::unique_ptr<QVLabel> six(label("#1A2B3C"));
    EXPECT_EQ(six->swatch()->decoration().color, QColor(0x1A, 0x2B, 0x3C));
    // Five digits or no "#": plain text.
    for (const QString text : {"#1A2B3", "1A2B3C"}) {
        std::unique_ptr<QVLabel> l(label(text));
        ASSERT_TRUE(l->textView()) << text.toStdString();
        EXPECT_EQ(l->textView()->text(), text.toUpper());
    }
    // Tile and table views show the swatch too.
    std::unique_ptr<QVLabel> tile(label("#1A2B3C", ViewType::title));
    EXPECT_TRUE(tile->swatch());
}

// transformToJsonObject wraps an array under the key "array". The tree therefore has one top row,
// "array", with one child row per element. index(1, 1, array) is the value column of the second
// element, "2".
TEST(QVLabel, ArrayTextShowsATreeWithTheSingleEntryArrayInTheMonospacedFont) {
    std::unique_ptr<QVLabel> l(label("[1,2]"));
    QTreeView* tree = l->jsonView();
    ASSERT_TRUE(tree);
    QAbstractItemModel* m = tree->model();
    ASSERT_EQ(m->rowCount(), 1);
    const QModelIndex array = m->index(0, 0);
    EXPECT_EQ(array.data().toString(), "array");
    ASSERT_EQ(m->rowCount(array), 2);
    EXPECT_EQ(m->index(1, 1, array).data().toString(), "2");
    EXPECT_EQ(tree->font().family(), QVMonospaceFont::family());
}

// Rows keep the object's own key order (b, a, c) rather than a sorted one. A nested object becomes
// child rows, and null is shown as the text "null".
TEST(QVLabel, ObjectTreeKeepsKeyOrderAndNesting) {
    std::unique_ptr<QVLabel> l(label(R"({"b":1,"a":{"x":"y"},"c":null})"));
    QAbstractItemModel* m = l->jsonView()->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(0, 0).data().toString(), "b");
    EXPECT_EQ(m->index(1, 0).data().toString(), "a");
    EXPECT_EQ(m->index(0, 0, m->index(1, 0)).data().toString(), "x");
    EXPECT_EQ(m->index(0, 1, m->index(1, 0)).data().toString(), "y");
    EXPECT_EQ(m->index(2, 1).data().toString(), "null");
}

// ordered_json keeps key order, so dump() can be compared as a string.
TEST(QVLabel, TransformToJsonObject) {
    EXPECT_EQ(QVLabel::transformToJsonObject("[1,2]").dump(), R"({"array":[1,2]})");
    EXPECT_EQ(QVLabel::transformToJsonObject(R"({"k":true})").dump(), R"({"k":true})");
    // Not an object, not JSON at all, a broken array: the error object holds the text as given.
    for (const QString bad : {"42", "{nope}", "[1,"}) {
        EXPECT_EQ(QVLabel::transformToJsonObject(bad), nlohmann::ordered_json({{"error", bad.toStdString()}}));
    }
}

// Spacing adds a blank after each ':' and ','. "fits" is 63 characters compact, 64 once spaced, so
// it stays whole. "over" is 65 once spaced, so it becomes 64 plus "...", 67 in all. spaced80 loses
// its blank to give compact; transformText spaces it again and cuts it to the first 64 characters
// of spaced80.
TEST(QVLabel, TransformTextSpacesJsonAndCutsItAt64) {
    EXPECT_EQ(QVLabel::transformText(R"({"A":"B","C":1,"D":2})"), R"({"A": "B", "C": 1, "D": 2})");
    // 64 characters after spacing stay whole; 65 are cut.
    const QString fits = R"({"K":")" + QString(55, 'X') + R"("})";
    ASSERT_EQ(QVLabel::transformText(fits).size(), 64);
    EXPECT_FALSE(QVLabel::transformText(fits).endsWith("..."));
    const QString over = R"({"K":")" + QString(56, 'X') + R"("})";
    EXPECT_EQ(QVLabel::transformText(over).size(), 67);
    const QString spaced80 = R"({"K": ")" + QString(71, 'X') + R"("})";
    ASSERT_EQ(spaced80.size(), 80);
    QString compact = spaced80;
    compact.replace("\": ", "\":");
    const QString cut = QVLabel::transformText(compact);
    EXPECT_EQ(cut.size(), 67);
    EXPECT_EQ(cut, spaced80.left(64) + "...");
    // Plain text: "--" becomes a soft hyphen, but "--" alone stays.
    EXPECT_EQ(QVLabel::transformText("a--b"), QString("a") + kSoft + "b");
    EXPECT_EQ(QVLabel::transformText("--"), "--");
}

// The title view is 220 wide with one line that fades where it overflows. Its text is upper-cased
// first and still JSON, so it is spaced and cut. Once shown at 220x30 the line is too wide and
// must be faded.
TEST(QVLabel, TileViewIsOneFadingLineOf220) {
    const QString longJson = R"({"key":")" + QString(75, 'v') + R"("})";
    std::unique_ptr<QVLabel> l(label(longJson, ViewType::title));
    ASSERT_TRUE(l->textView());
    EXPECT_EQ(l->width(), 220);
    EXPECT_TRUE(l->textView()->fadeOverflow());
    EXPECT_EQ(l->textView()->maxLines(), 1);
    // Upper-cased first: still JSON, so spaced and cut.
    EXPECT_EQ(l->textView()->text(), (R"({"KEY": ")" + QString(75, 'V') + R"("})").left(64) + "...");
    l->resize(220, 30);
    l->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(l->textView()->isFaded());
}

// In the value view "a--b" becomes A, soft hyphen, B. At 200 pixels it fits on one line, so the
// hyphen does not show.
TEST(QVLabel, TileOfSoftHyphenTextBreaksThereOnlyWhenItMust) {
    std::unique_ptr<QVLabel> l(label("a--b", ViewType::value));
    EXPECT_EQ(l->textView()->text(), QString("A") + kSoft + "B");
    EXPECT_EQ(l->textView()->linesForWidth(200), QStringList{"AB"});
}

// Upper-casing turns true into TRUE, which is no longer JSON. The text is therefore not spaced,
// but its "--" still becomes a soft hyphen.
TEST(QVLabel, JsonWithLiteralsIsPlainTextOnceUpperCased) {
    std::unique_ptr<QVLabel> l(label(R"({"a--b":true})", ViewType::caption));
    ASSERT_TRUE(l->textView());
    EXPECT_EQ(l->textView()->text(), QString(R"({"A)") + kSoft + R"(B":TRUE})");
}

// Header and subtitle throw NotImplementedException from the constructor, with this exact message.
// viewOf sends ViewType(7) and caption to the table view and value to the tile view.
TEST(QVLabel, ViewIndexesOneAndThreeAreNotImplemented) {
    for (ViewType t : {ViewType::header, ViewType::subtitle}) {
        try {
            QVLabel l([] { return QString("x"); }, {}, t);
            ADD_FAILURE() << "built";
        } catch (const NotImplementedException& e) {
            EXPECT_EQ(e.message(), "NotImplementedException: message=null");
        }
    }
    EXPECT_EQ(QVLabel::viewOf(ViewType(7)), QVLabel::View::table);
    EXPECT_EQ(QVLabel::viewOf(ViewType::caption), QVLabel::View::table);
    EXPECT_EQ(QVLabel::viewOf(ViewType::value), QVLabel::View::tile);
}

// The function captures value by reference, so each call sees its current content. A
// LanguageChange event calls it again and updates the text. rebuild() also calls it again and can
// switch the view, here to a swatch.
TEST(QVLabel, TextFunctionIsCalledAgainOnLanguageChange) {
    QString value = "start";
    QVLabel l([&value] { return value; });
    value = "begin";
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&l, &change);
    EXPECT_EQ(l.textView()->text(), "BEGIN");
    value = "#000000";
    l.rebuild();
    EXPECT_TRUE(l.swatch());
}

// "narrow" is the second part's width plus 2 pixels, too small for both parts on one line. The
// break falls at the soft hyphen, which then shows as "-".
TEST(QVText, SoftHyphenShowsOnlyAtALineBreak) {
    QVText t(QString("SUPER") + kSoft + "CALIFRAGILISTIC");
    const int narrow = t.fontMetrics().horizontalAdvance("CALIFRAGILISTIC") + 2;
    EXPECT_EQ(t.linesForWidth(1000), QStringList{"SUPERCALIFRAGILISTIC"});
    EXPECT_EQ(t.linesForWidth(narrow), (QStringList{"SUPER-", "CALIFRAGILISTIC"}));
}

// The width fits "one two ", so six words take more than two lines. maxLines(2) caps them, and the
// height becomes twice one line's. With soft wrap off, everything stays on one line.
TEST(QVText, MaxLinesAndWrapping) {
    QVText t("one two three four five six");
    const int w = t.fontMetrics().horizontalAdvance("one two ");
    EXPECT_GT(t.linesForWidth(w).size(), 2);
    t.setMaxLines(2);
    EXPECT_EQ(t.linesForWidth(w).size(), 2);
    EXPECT_EQ(t.heightForWidth(w), QVText("x").heightForWidth(w) * 2);
    t.setMaxLines(std::nullopt);
    t.setSoftWrap(false);
    EXPECT_EQ(t.linesForWidth(w).size(), 1);
}

// The style sets only weight and colour. The 17-pixel size still comes from the parent's font.
TEST(QVText, StyleMergesOverTheInheritedFont) {
    QWidget parent;
    QFont base = parent.font();
    base.setPixelSize(17);
    parent.setFont(base);
    QVTextStyle style;
    style.weight = 700;
    style.color = QColor(Qt::red);
    auto* t = new QVText("x", style, &parent);
    EXPECT_EQ(t->effectiveFont().pixelSize(), 17);
    EXPECT_EQ(t->effectiveFont().weight(), QFont::Bold);
    EXPECT_EQ(t->effectiveColor(), QColor(Qt::red));
}

// Sets its family on the target widget while keeping the inherited pixel size of 21 and the bold
// weight. Its licence text must name the font's licence.
TEST(QVMonospaceFont, SetsTheFamilyAndKeepsSizeAndWeight) {
    EXPECT_EQ(QVMonospaceFont::family(), "Roboto Mono");
    EXPECT_TRUE(QVMonospaceFont::licenseText().contains("SIL Open Font License"));
    QWidget root;
    QFont f = root.font();
    f.setPixelSize(21);
    f.setWeight(QFont::Bold);
    root.setFont(f);
    auto* text = new QVText("0123");
    new QVMonospaceFont(text, &root);
    EXPECT_EQ(text->font().family(), "Roboto Mono");
    EXPECT_EQ(text->font().pixelSize(), 21);
    EXPECT_EQ(text->font().weight(), QFont::Bold);
}
