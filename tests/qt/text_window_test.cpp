// Find, selection and copy in the real window, worked as a user works them.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "dvi/page_text.h"
#include "platform/gdi.h"
#include "platform/qt/client_view.h"
#include "platform/qt/find_bar.h"
#include "platform/qt/main_window.h"
#include "platform/user.h"
#include "shell/text_view.h"
#include "support/tex_installation.h"
#include "viewer_session.h"

namespace {

namespace fs = std::filesystem;

// Returned by value, so a picture kept by one step stays as it was and a later step can compare it
// with a fresh one.
std::vector<std::uint32_t> client_pixels() {
    const platform::Window* w = platform::find_window(main_window);
    return w ? w->client.rgb() : std::vector<std::uint32_t>{};
}

// The middle of the glyph that starts unit `u` of the page shown.
QPoint middle_of_unit(std::size_t u) {
    // `u` must be a valid index into the page's units; it is not checked here. The point lies half
    // the glyph's width in from its left edge and a third of its ascent above the baseline, where
    // y grows downwards. Left 100, width 20, baseline 300 and ascent 30 give (110, 290).
    const page_text& text = shown_page_text();
    const page_glyph& g = text.glyphs[static_cast<std::size_t>(text.units[u].first_glyph)];
    return {g.left + g.pixel_width / 2, g.baseline - g.ascent / 3};
}

// Joins the units' text and stops at the first unit where the joined text ends in `word`. For
// "holds" that is the unit of the "s", so a drag to it takes in the whole word.
std::size_t unit_of_text(const char* word) {
    const page_text& text = shown_page_text();
    std::string so_far;
    for (std::size_t u = 0; u < text.units.size(); ++u) {
        so_far += text.units[u].text;
        // The length is tested first: while the text is shorter than `word` the unsigned
        // subtraction would wrap, and compare would throw for a start past the end.
        if (so_far.size() >= std::strlen(word) &&
            so_far.compare(so_far.size() - std::strlen(word), std::string::npos, word) == 0) {
            return u;  // the unit that ends `word`
        }
    }
    // The failure does not stop the step; the caller goes on with unit 0.
    ADD_FAILURE() << word << " is not on the page";
    return 0;
}

// Presses in a row at one place: 2 make a double click, 3 a triple one.
void click(QWidget* widget, QPoint at, int presses) {
    // QTest sends plain presses and releases here, no double click event of Qt's own, so the
    // viewer has to count the presses itself.
    for (int i = 0; i < presses; ++i) {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
}

class TextWindow : public QtViewerTest {
protected:
    // Call this last in a test: the steps queued with then() run inside run(), while the locals
    // they capture by reference still exist. The profile is written first so that the program
    // starts with the fixture's fonts.
    void run_fixture() {
        const fs::path data = FOLIOVUE_TEST_DATA;
        write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
        run((data / "text" / "ot1_text.dvi").string());
    }
    platform::FindBar* bar() const { return window()->find_bar(); }
};

TEST_F(TextWindow, FindTurnsToTheMatchAndClosingRestoresThePage) {
    auto page_three = std::make_shared<std::vector<std::uint32_t>>();
    then([&] {
        // A failed ASSERT leaves just this step, without sending its key; the steps queued after
        // it still run.
        ASSERT_EQ(page_count, 3);
        QTest::keyClick(window()->client(), Qt::Key_End);
    });
    then([&, page_three] {
        *page_three = client_pixels();
        // The picture of page three was taken before any search. Going back to the first page
        // means the search has pages to turn.
        QTest::keyClick(window()->client(), Qt::Key_Home);
    });
    then([&] {
        ASSERT_EQ(current_page, 0);
        QTest::keyClick(window()->client(), Qt::Key_F, Qt::ControlModifier);
    });
    then([&] {
        ASSERT_TRUE(bar()->isVisible());
        EXPECT_TRUE(bar()->field()->hasFocus());
        // The page has "xylophone" in small letters, so a hit also shows that case is ignored.
        QTest::keyClicks(bar()->field(), "XyloPHONE");
        QTest::keyClick(bar()->field(), Qt::Key_Return);
    });
    then([&, page_three] {
        // Pages count from 0, so 2 is the third page.
        EXPECT_EQ(current_page, 2);
        EXPECT_EQ(bar()->status()->text().toStdString(), "");
        EXPECT_NE(client_pixels(), *page_three);  // the match is highlighted
        const QPoint match = middle_of_unit(found_span.first);
        EXPECT_TRUE(window()->client()->rect().contains(match));  // and in view
        // keyClicks adds to what the field holds, so the last search has to be cleared first.
        bar()->field()->clear();
        QTest::keyClicks(bar()->field(), "no  such  words");
        QTest::keyClick(bar()->field(), Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(bar()->status()->text().toStdString(), "not found");
        // A search without a match leaves the page where the last match put it.
        EXPECT_EQ(current_page, 2);
        QTest::keyClick(bar()->field(), Qt::Key_Escape);
    });
    then([&, page_three] {
        EXPECT_FALSE(bar()->isVisible());
        EXPECT_EQ(client_pixels(), *page_three);  // pixel for pixel as before
        window()->close();
    });
    run_fixture();
}

TEST_F(TextWindow, F3CyclesThroughTheMatchesAcrossLinesAndPages) {
    // "column" is four times on page 2; "ends here. The" spans a line end.
    auto seen = std::make_shared<std::vector<std::pair<int, std::size_t>>>();
    then([&] { QTest::keyClick(window()->client(), Qt::Key_F, Qt::ControlModifier); });
    then([&] {
        QTest::keyClicks(bar()->field(), "column");
        QTest::keyClick(bar()->field(), Qt::Key_Return);
    });
    // Each step notes the match on show and then asks for the next. With matches a, b, c, d the
    // list becomes a, b, c, d, a, and the fifth F3 moves on to b, which is not noted.
    for (int i = 0; i < 5; ++i) {
        then([&, seen] {
            seen->push_back({current_page, found_span.first});
            QTest::keyClick(bar()->field(), Qt::Key_F3);
        });
    }
    then([&, seen] {
        // Checked before the indexing below, which would otherwise read past the end of a shorter
        // list.
        ASSERT_EQ(seen->size(), 5u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ((*seen)[i].first, 1) << i;
        // Unit indexes that grow show four different matches, taken in page order.
        for (int i = 1; i < 4; ++i) EXPECT_GT((*seen)[i].second, (*seen)[i - 1].second) << i;
        EXPECT_EQ((*seen)[4], (*seen)[0]);  // round again
        // The fifth F3 left the second match on show, so one step back must land on the first.
        QTest::keyClick(bar()->field(), Qt::Key_F3, Qt::ShiftModifier);
    });
    then([&, seen] {
        EXPECT_EQ(found_span.first, (*seen)[0].second);  // back one
        bar()->field()->clear();
        QTest::keyClicks(bar()->field(), "ends here. the right");
        QTest::keyClick(bar()->field(), Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(current_page, 1);
        const std::string found =
            text_between(shown_page_text(), found_span.first, found_span.last);
        // The space typed after "here." matched the line end, which text_between gives as a
        // newline, and "the" matched "The".
        EXPECT_EQ(found, "ends here.\nThe right");
        // The number at the foot of page 3, below the window: scrolled into view.
        bar()->field()->clear();
        QTest::keyClicks(bar()->field(), "3");
        QTest::keyClick(bar()->field(), Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(current_page, 2);
        // y_scroll goes below zero as the view moves down the page, so a negative value shows that
        // the window scrolled to reach the match.
        EXPECT_LT(y_scroll, 0.0);
        EXPECT_TRUE(window()->client()->rect().contains(middle_of_unit(found_span.first)));
        window()->close();
    });
    run_fixture();
}

TEST_F(TextWindow, DragDoubleAndTripleClickSelectAndCtrlCCopies) {
    then([&] { QTest::keyClick(window()->client(), Qt::Key_End); });
    then([&] {
        platform::ClientView* client = window()->client();
        const QPoint from = middle_of_unit(0);
        // The drag ends in the middle of the word's last glyph, and the copied text is still
        // expected to include that letter.
        const QPoint to = middle_of_unit(unit_of_text("xylophone"));
        QTest::mousePress(client, Qt::LeftButton, {}, from);
        // A move during a drag changes no button, hence NoButton, but reports the left one as held
        // down.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), client->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(client, &move);
        QTest::mouseRelease(client, Qt::LeftButton, {}, to);
    });
    then([&] { QTest::keyClick(window()->client(), Qt::Key_C, Qt::ControlModifier); });
    then([&] {
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
                  "Page three holds the xylophone");
        // The same text is read through Qt and through the platform layer, so both have to agree.
        EXPECT_EQ(platform::clipboard_text(), "Page three holds the xylophone");
        // The drag's release made it the primary selection too.
        EXPECT_EQ(platform::primary_selection_text(), "Page three holds the xylophone");
        click(window()->client(), middle_of_unit(unit_of_text("nowhere")), 2);
    });
    then([&] {
        // This copy goes through the menu, the earlier one through Ctrl+C.
        choose("Edit", "Copy");
        EXPECT_EQ(text_between(shown_page_text(), selected_span.first, selected_span.last),
                  "nowhere");
        EXPECT_EQ(platform::primary_selection_text(), "nowhere");  // a double click's word
        click(window()->client(), middle_of_unit(unit_of_text("holds")), 3);
    });
    then([&] {
        // Still the double click's word: the triple click changed the selection but must leave the
        // clipboard alone.
        EXPECT_EQ(platform::clipboard_text(), "nowhere");
        EXPECT_EQ(text_between(shown_page_text(), selected_span.first, selected_span.last),
                  "Page three holds the xylophone, the word that is found nowhere else.");
        window()->close();
    });
    run_fixture();
}

TEST_F(TextWindow, PrintSendsThePagesChosenInTheDialogToThePrinter) {
    // The process id keeps test programs running at the same time from writing to one file.
    const fs::path pdf =
        fs::temp_directory_path() / ("foliovue-print-" + std::to_string(getpid()) + ".pdf");
    auto asked = std::make_shared<int>(0);
    // A 600 dpi printer gets 600 dpi pages where mktexpk makes their fonts,
    // pages of Size 300dpi from our PK tree otherwise.
    const bool tex_fonts = test_support::have_tex_installation();
    // Declared outside the if so that the cache, when there is one, lasts until the run is over.
    std::optional<test_support::ScratchTexCache> cache;
    if (tex_fonts) cache.emplace("print");
    // Width, height, colour, components and bits as pdfimages lists them. Letter paper at 600 dpi
    // is 8.5 x 600 = 5100 by 11 x 600 = 6600 pixels.
    const std::string page_image =
        tex_fonts ? " 5100  6600  gray    1   1 " : " 2540  3287  gray    1   1 ";
    // The stub printer: the dialog's answer is pages 2 to 3, two copies, at
    // 600 dpi, into a file.
    host_->set_print_dialog([pdf, asked](QPrinter& printer) {
        ++*asked;
        // The document asks for no paper of its own: letter is offered.
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
        if (*asked == 2) return false;  // the second time the dialog is cancelled
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        printer.setResolution(600);
        return true;
    });
    then([&] {
        // Leaves the first page and the top of the page, so that a view reset by printing would
        // show up in the comparison afterwards.
        QTest::keyClick(window()->client(), Qt::Key_PageDown);
        QTest::keyClick(window()->client(), Qt::Key_Down, Qt::ShiftModifier);
    });
    auto view = std::make_shared<std::pair<int, double>>();
    then([&, view] {
        *view = {current_page, y_scroll};
        choose("File", "Print...");
    });
    then([&, asked, view] {
        EXPECT_EQ(*asked, 1);
        // The window is back at its Size, page and place.
        EXPECT_EQ(resolution_index, default_resolution_index);
        EXPECT_EQ(font_resolution, resolution_table[default_resolution_index]);
        EXPECT_EQ(current_page, view->first);
        EXPECT_EQ(y_scroll, view->second);
        ASSERT_TRUE(fs::exists(pdf));
        // Without pdfinfo on the machine the contents of the PDF are not checked, just that the
        // file exists.
        if (std::system("command -v pdfinfo >/dev/null") == 0) {
            const fs::path info = pdf.string() + ".txt";
            ASSERT_EQ(
                std::system(("pdfinfo '" + pdf.string() + "' >'" + info.string() + "'").c_str()),
                0);
            std::ifstream in(info);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            // Pages 2 to 3 make two pages; the two copies asked for must not double them in the
            // file.
            EXPECT_NE(text.find("Pages:           2\n"), std::string::npos) << text;
            // Letter in points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
            EXPECT_NE(text.find("Page size:       612 x 792 pts"), std::string::npos) << text;
            ASSERT_EQ(
                std::system(
                    ("pdfimages -list '" + pdf.string() + "' >'" + info.string() + "'").c_str()),
                0);
            std::ifstream list(info);
            const std::string images{std::istreambuf_iterator<char>(list), {}};
            EXPECT_NE(images.find(page_image), std::string::npos) << images;
            fs::remove(info);
        }
        // Removed before the second print, so a file found in the last step could come just from
        // the cancelled dialog.
        fs::remove(pdf);
        QTest::keyClick(window()->client(), Qt::Key_P, Qt::ControlModifier);
    });
    then([&, asked] {
        EXPECT_EQ(*asked, 2);
        EXPECT_FALSE(fs::exists(pdf));
        window()->close();
    });
    run_fixture();
}

}  // namespace
