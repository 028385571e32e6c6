/*
 * Checks the window shown when the program cannot start. QVFailedApplication::linkify turns web
 * and mail addresses in a message into anchors and escapes the rest. The window shows that HTML as
 * selectable text in a QTextBrowser inside a scroll area. The helpers parse the produced HTML back
 * into links and plain text, so each test compares what a reader sees with the original message.
 * Clicks go through QVUrlLauncher, whose global opener a test swaps and must reset. Layout tests
 * show the window, pump events twice, then measure the browser inside the window or the scroll
 * viewport.
 */
#include "kit_test_support.h"
#include "pkg_widgets/src/application/qv_failed_application.h"

#include "pkg_widgets/src/common/qv_url_launcher.h"

#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// One anchor as its target and its visible text. The defaulted == lets two vectors of links be
// compared element by element, in order.
struct Link {
    QString target;
    QString text;
    friend bool operator==(const Link&, const Link&) = default;
};

// Finds anchors with a regex and decodes each capture through a QTextDocument. That turns HTML
// entities back into characters: an href holding "&amp;" comes back as "&". Expected targets can
// then be written as plain addresses.
std::vector<Link> linksOf(const QString& html) {
    std::vector<Link> links;
    // Static, so the pattern is built once. "[^<]*" accepts only anchors whose text holds no
    // markup, so an anchor wrapping a tag is not counted as a link at all.
    static const QRegularExpression a(QStringLiteral(R"re(<a [^>]*href="([^"]*)">([^<]*)</a>)re"));
    for (auto it = a.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QTextDocument unescape;
        unescape.setHtml(m.captured(1));
        QTextDocument text;
        text.setHtml(m.captured(2));
        links.push_back({unescape.toPlainText(), text.toPlainText()});
    }
    return links;
}

// Renders the HTML and returns what a reader sees. QTextDocument reports a <br> as U+2028; turning
// it into '\n' makes a message with newlines compare equal to its rendering.
QString plainTextOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText().replace(QChar::LineSeparator, u'\n');
}

// The message as the window shows it, a line break for each of its lines.
QString shownText(const QTextBrowser* text) { return text->toPlainText().replace(QChar::LineSeparator, u'\n'); }

TEST(FailedApplication, AddressesBecomeLinks) {
    struct Case {
        QString message;
        std::vector<Link> links;
    };
    const Case cases[] = {
        {"Install it from https://poppler.freedesktop.org.",
         {{"https://poppler.freedesktop.org", "https://poppler.freedesktop.org"}}},
        {"See www.libreoffice.org/download for the installer",
         {{"http://www.libreoffice.org/download", "www.libreoffice.org/download"}}},
        {"Questions: help@torvak.example.", {{"mailto:help@torvak.example", "help@torvak.example"}}},
        {"Use 'brew install poppler' to install.", {}},
        {"http://a.example/x?y=1&z=2 and https://b.example/.",
         {{"http://a.example/x?y=1&z=2", "http://a.example/x?y=1&z=2"}, {"https://b.example/", "https://b.example/"}}},
        // Punctuation and quotes of the sentence stay out of the link.
        {"Download it (https://host), then run it.", {{"https://host", "https://host"}}},
        {"Open 'https://host/a' or \"https://host/b\"; or https://host/c!",
         {{"https://host/a", "https://host/a"}, {"https://host/b", "https://host/b"}, {"https://host/c", "https://host/c"}}},
        {"See (www.host.example/x).", {{"http://www.host.example/x", "www.host.example/x"}}},
        // Brackets the address opens itself belong to it.
        {"Read https://wiki.example/Tool_(unix).", {{"https://wiki.example/Tool_(unix)", "https://wiki.example/Tool_(unix)"}}},
        // Only web addresses are links; other schemes stay text, all of them.
        {"ftp://files.example/pub, file:///etc/passwd, javascript://x and ftp://www.host.example or ftp://me@host.example",
         {}},
        {"HTTPS://HOST.EXAMPLE/X", {{"HTTPS://HOST.EXAMPLE/X", "HTTPS://HOST.EXAMPLE/X"}}},
    };
    // SCOPED_TRACE prints the message of a failing case, since all cases share one test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const QString html = QVFailedApplication::linkify(c.message);
        EXPECT_EQ(linksOf(html), c.links);
        EXPECT_EQ(plainTextOf(html), c.message); // nothing lost or added, full stops kept as text
    }
}

// The message holds tags, an anchor with a script href, and a double quote inside an address meant
// to close the href attribute. Tags must come out escaped, so they show as text. The only link
// ends at that quote, which leaves the "onclick=..." part as plain text.
TEST(FailedApplication, MessageCannotInjectMarkup) {
    const QString message =
        QStringLiteral("<b>bold</b> <a href=\"javascript:x\">x</a> https://x.example/\"onclick=\"y <img src=q>");
    const QString html = QVFailedApplication::linkify(message);
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    EXPECT_EQ(plainTextOf(html), message);
    EXPECT_EQ(linksOf(html), std::vector<Link>({{"https://x.example/", "https://x.example/"}}));
}

// The first constructor argument is both the window title and the text of the child QLabel named
// "title". The two hints must be shown with the blank line between them kept, and the text must be
// selectable with the mouse.
TEST(FailedApplication, WindowShowsTheHintsAndOpensLinks) {
    const QString message = QStringLiteral(
        "Install pdfinfo: https://poppler.freedesktop.org.\n\nInstall soffice from www.libreoffice.org.");
    QVFailedApplication window(QStringLiteral("MIRVO - PELK Dozivuvur Counter"), message);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("MIRVO - PELK Dozivuvur Counter"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("title"))->text(), window.title());
    QTextBrowser* text = window.messageText();
    EXPECT_EQ(shownText(text), message); // both hints, the empty line between them
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(window.locale().name(), QStringLiteral("en_US"));

    std::vector<QUrl> opened;
    // A recording opener stands in for the system one. Emitting anchorClicked directly acts as a
    // click on that link. It returns false, so the opener reports failure, and the check after it
    // requires the shown message to stay as it was.
    QVUrlLauncher::setOpener([&](const QUrl& url) {
        opened.push_back(url);
        return false; // an opener that fails changes nothing
    });
    emit text->anchorClicked(QUrl(QStringLiteral("http://www.libreoffice.org")));
    // Reset before the expectations. The lambda captures the local vector by reference, and it
    // must not stay installed past this test.
    QVUrlLauncher::setOpener({});
    EXPECT_EQ(opened, std::vector<QUrl>({QUrl(QStringLiteral("http://www.libreoffice.org"))}));
    EXPECT_EQ(shownText(text), message);
}

TEST(FailedApplication, ALongLineWrapsWithinTheWindow) {
    // Seven copies of one sentence. The ASSERT guards the length the wrapping checks rely on.
    const QString longLine = QStringLiteral("Install the tool with the package manager of your own system. ").repeated(7);
    ASSERT_GE(longLine.size(), 420);
    const QString message = longLine + QStringLiteral("\n\nHelp: (https://host.example/help), any day.");
    QVFailedApplication window(QStringLiteral("MIRVO - PELK Dozivuvur Counter"), message);
    window.resize(1280, 720);
    window.show();
    // Pumped twice so that events posted while the first round is handled, such as layout requests
    // after show(), are also handled before measuring.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), 1280);
    EXPECT_LE(window.minimumSizeHint().width(), 1280);
    QTextBrowser* label = window.messageText();
    // The browser's rectangle mapped into window coordinates must lie inside the window, so no
    // part of the wrapped text is pushed off the side.
    const QRect shown(label->mapTo(&window, QPoint(0, 0)), label->size());
    EXPECT_TRUE(window.rect().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    // It wraps: several lines, every one of them inside the label.
    EXPECT_GE(label->height(), 3 * label->fontMetrics().lineSpacing());
    // Equality with heightForWidth means the layout gave the browser exactly the height its
    // wrapped text needs at its current width.
    EXPECT_EQ(label->height(), label->heightForWidth(label->width()));
    // A short message keeps a box no wider than its text.
    QVFailedApplication shortOne(QStringLiteral("T"), QStringLiteral("Install pdfinfo."));
    shortOne.resize(1280, 720);
    shortOne.show();
    QCoreApplication::processEvents();
    // Even in a 1280-wide window, a one-line hint must keep its box under 400 pixels rather than
    // stretching across.
    EXPECT_LT(shortOne.messageText()->width(), 400);
}

TEST(FailedApplication, AMessageTallerThanTheWindowScrollsToItsEnd) {
    // A settings file in a working folder 45 levels deep.
    QString path;
    const QString folder = QStringLiteral("/Opdracht %1 voorjaarscampagne filialen noord, zuid en oost, "
                                          "eerste oplage schapkaarten en wobblers A5");
    // arg(level, 2) pads the number to two characters with a leading space, e.g. level 3 gives "
    // 3". Forty-five such names make one very long path, and the ASSERT confirms its UTF-8 length.
    for (int level = 1; level <= 45; ++level) path += folder.arg(level, 2);
    path += QStringLiteral("/torvak_qv.env");
    ASSERT_GE(path.toUtf8().size(), 4500);
    const QString message = QStringLiteral("The settings file %1 cannot be read:\nparse error at line 3, column 14: "
                                           "unexpected character after the value, end of the message")
                                .arg(path);
    QVFailedApplication window(QStringLiteral("MIRVO - PELK Dozivuvur Counter"), message);
    window.resize(800, 600);
    window.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The window keeps the size it was given instead of growing to fit the message.
    EXPECT_EQ(window.size(), QSize(800, 600)); // it does not grow

    QTextBrowser* label = window.messageText();
    QScrollArea* scroll = nullptr;
    // Walks up the parents to the first QScrollArea. The loop stops there, or at the top when
    // there is none.
    for (QWidget* w = label->parentWidget(); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(scroll, nullptr) << "the message is in no scroll area";
    QWidget* viewport = scroll->viewport();
    // The message must be taller than the viewport, otherwise the scroll checks below prove
    // nothing.
    ASSERT_GT(label->height(), viewport->height()); // taller than the window: it has to scroll
    EXPECT_GE(label->height(), label->heightForWidth(label->width())); // every line laid out
    EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Its first line at the top, its last at the bottom, and its whole width beside the scroll bar.
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "scrolled to the end" : "at the start");
        // The scroll bar is set to each end of its range in turn. At the start the label's top
        // must not be above the viewport; at the end its bottom must be inside it. In both
        // positions the left and right edges stay inside, so nothing is hidden sideways.
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(atEnd ? bar->maximum() : bar->minimum());
        QCoreApplication::processEvents();
        const QRect shown(label->mapTo(viewport, QPoint(0, 0)), label->size());
        if (atEnd) EXPECT_LE(shown.bottom(), viewport->rect().bottom());
        else EXPECT_GE(shown.top(), 0);
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), viewport->rect().right());
    }
}

// A word wider than the window, a folder name without blank or slash or a
// long snake_case name, breaks where it must; other words still break only
// between words. Every line fits the width shown, so all of it can be read.
TEST(FailedApplication, AWordWiderThanTheWindowBreaksWithinIt) {
    // Each case holds a word wider than its window and the window size. The folder name is a
    // repeated run cut to 246 characters, with no blank or slash inside it. The snake_case name is
    // a single word joined by underscores.
    const struct {
        const char* name;
        QString word;
        QSize window;
    } cases[] = {
        {"folder name",
         QStringLiteral("Voorjaarscampagne2024FilialenNoordZuidOostEersteOplageSchapkaartenWobblers").repeated(4).left(246),
         QSize(1280, 720)},
        {"snake_case name",
         QStringLiteral("production_folder_scan_of_the_spring_campaign_shelf_cards_and_wobblers_for_the_stores_north_"
                        "south_and_east_second_print_run_checked"),
         QSize(700, 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message =
            QStringLiteral("The settings file /home/drukkerij/jobs/%1/torvak_qv.env cannot be read: permission denied.\n")
                .arg(c.word) +
            QStringLiteral("Ask whoever owns the folder to let you read it, or copy the settings file to a folder of "
                           "your own and start the program there. ")
                .repeated(3);
        QVFailedApplication window(QStringLiteral("MIRVO - PELK Dozivuvur Counter"), message);
        window.resize(c.window);
        window.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        (void)window.grab(); // laid out as painted
        EXPECT_EQ(window.size(), c.window); // it does not grow

        auto* shown = window.findChild<QWidget*>(QStringLiteral("message"));
        ASSERT_NE(shown, nullptr);
        // Guards the premise: a word narrower than the window would never need a break inside it.
        ASSERT_GT(shown->fontMetrics().horizontalAdvance(c.word), window.width()) << "the word is wider than the window";
        QScrollArea* scroll = window.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // The message widget's rectangle in viewport coordinates must fit between the viewport's
        // left and right edges.
        const QRect area(shown->mapTo(scroll->viewport(), QPoint(0, 0)), shown->size());
        EXPECT_GE(area.left(), 0);
        EXPECT_LE(area.right(), scroll->viewport()->rect().right());

        const QTextDocument* doc = shown->findChild<QTextDocument*>();
        ASSERT_NE(doc, nullptr);
        // The document's wrap width must not exceed the widget, and the widget must be at least as
        // tall as the laid-out document.
        EXPECT_LE(doc->textWidth(), shown->width());
        EXPECT_GE(shown->height(), doc->size().height()) << "every line shown";
        // The word's offset in the message is compared with document positions further down. That
        // works only while each newline of the message is a block break taking one position, so
        // document positions equal message positions.
        const qsizetype wordAt = message.indexOf(c.word);
        int lines = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QString text = block.text();
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
            for (int i = 0; i < layout->lineCount(); ++i, ++lines) {
                const QTextLine line = layout->lineAt(i);
                const int end = line.textStart() + line.textLength();
                const QString part = text.mid(line.textStart(), line.textLength());
                // Each line's right edge is the block's x, the line's x and its natural width
                // added together. It must stay within the wrap width; the failure message names
                // the line that was cut.
                EXPECT_LE(layout->position().x() + line.x() + line.naturalTextWidth(), doc->textWidth())
                    << "cut: " << part.toStdString();
                // A block's last line ends at the block's end, where there is no break to judge.
                if (i + 1 == layout->lineCount()) continue;
                // A break inside the long word, or between words.
                const qsizetype at = block.position() + end;
                // With a Line boundary finder, isAtBoundary() at the line's end tells whether
                // Unicode line breaking allows a break there.
                breaks.setPosition(end);
                // A break is accepted strictly inside the long word, or at a legal boundary
                // between words. A break elsewhere means an ordinary word was split.
                EXPECT_TRUE((at > wordAt && at < wordAt + c.word.size()) || breaks.isAtBoundary())
                    << "broken inside a word: " << part.toStdString();
            }
        }
        // Counts lines across all blocks; fewer than five would mean the text was not wrapped as
        // the width demands.
        EXPECT_GE(lines, 5);
    }
}

} // namespace
