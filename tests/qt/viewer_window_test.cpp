// The viewer in its real window, driven through Qt widgets as a user would.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "core/commands.h"
#include "core/names.h"
#include "core/state.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/qt/client_view.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/main_window.h"
#include "platform/user.h"
#include "support/busy_mode.h"
#include "support/page_turn_clicks.h"
#include "viewer_session.h"

namespace {

// Command ids of two items of the Size menu, used to ask which of them has the check mark.
constexpr WORD size_100dpi = 130;
constexpr WORD size_300dpi = 137;
constexpr WORD warnings_item = command_warnings;

// A real double click (press, release, double click, release) comes only
// through the window.
void double_click(QWidget* widget, QPoint at) {
    // The event goes to the native window, so the point has to be turned from the widget's
    // coordinates into those of its top-level window.
    QWidget* top = widget->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
}

// Pixels of ink (not the window colour) in the client surface.
int ink_pixels() {
    const platform::Window* w = platform::find_window(main_window);
    if (!w) return 0;
    // The system colour is converted to the surface's own pixel form first; the raw value need not
    // compare equal to a pixel.
    const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
    int ink = 0;
    for (std::uint32_t pixel : w->client.rgb()) ink += pixel != paper;
    return ink;
}

double line_step_inches() {
    return client_height * line_step / screen_dpi;
}

class ViewerWindow : public QtViewerTest {};

TEST_F(ViewerWindow, OpensADocumentTypedIntoTheOpenDialog) {
    then([&] {
        EXPECT_EQ(window()->windowTitle().toStdString(), "TeX Previewer");
        EXPECT_TRUE(window()->isVisible());
        EXPECT_FALSE(window()->windowIcon().isNull());
        // WM_SIZE gave the client area without menu bar and scroll bars.
        EXPECT_EQ(client_width, window()->client()->width());
        EXPECT_EQ(client_height, window()->client()->height());
        // Set before the menu is used, since the choice of dialog has to be made by the time it
        // opens. The next step reaches into this dialog through the platform layer and the host.
        WriteProfileString(profile_section, "filechooser", "0");  // the program's own dialog
        choose("File", "Open...");
    });
    // The dialog is still open here: it waits for input too, and that wait runs the next step of
    // the script.
    then([&] {
        platform::Dialog* dialog = platform::top_dialog();
        ASSERT_NE(dialog, nullptr);
        platform::DialogWindow* widget = host_->dialog_widget(dialog->handle);
        ASSERT_NE(widget, nullptr);
        auto* edit = qobject_cast<QLineEdit*>(widget->control(control_entry));
        ASSERT_NE(edit, nullptr);
        // The pattern is shown selected with the focus in the field, so
        // typing replaces it; the default extension is added on Enter.
        EXPECT_EQ(edit->text().toStdString(), "*.dvi");
        EXPECT_EQ(edit->selectedText().toStdString(), "*.dvi");
        // Typed without an extension; the title checked in the next step shows that ".dvi" was
        // added.
        QTest::keyClicks(edit, "sample");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(platform::top_dialog(), nullptr);
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(window()->windowTitle().toStdString(), "TeX Previewer - sample.dvi");
        // The limit is well above zero so that a few stray pixels do not pass for a drawn page.
        EXPECT_GT(ink_pixels(), 1000);
        choose("File", "Exit");
    });
    // An empty command line starts the viewer without a document, which is why the first title has
    // no file name.
    run("");
}

TEST_F(ViewerWindow, KeysTurnPagesAndScroll) {
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;         // current page afterwards
        double y_change;  // in steps of the client height: change of y_scroll
    };
    // The order matters, as each case starts where the one before it ended. From page 0 the pages
    // run 1, 2, 2, 1, 0, and the last three cases scroll on page 0. A case added in the middle
    // changes what the later ones must expect.
    const KeyCase cases[] = {
        {"PgDn", Qt::Key_PageDown, {}, 1, 0},
        {"End", Qt::Key_End, {}, 2, 0},
        {"PgDn on the last page", Qt::Key_PageDown, {}, 2, 0},
        {"PgUp", Qt::Key_PageUp, {}, 1, 0},
        {"Home", Qt::Key_Home, {}, 0, 0},
        {"Down", Qt::Key_Down, {}, 0, -page_step},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 0, -line_step},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, 0, line_step},
    };
    then([] { ASSERT_EQ(page_count, 3); });
    for (const KeyCase& c : cases) {
        // Each case has its own value, shared by the step that sends the key and the step that
        // checks the result. The key's effect is complete when the second one runs.
        auto before = std::make_shared<double>();
        then([&, before] {
            *before = y_scroll;
            QTest::keyClick(window()->client(), c.key, c.modifiers);
        });
        then([&, before] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(current_page, c.page);
            // y_change is a share of the client height, so it is turned into inches before
            // comparing. Moving down makes y_scroll smaller, hence the minus signs in the table.
            EXPECT_NEAR(y_scroll - *before, c.y_change * client_height / screen_dpi, 1e-9);
        });
    }
    then([&] { window()->close(); });  // closing goes through SC_CLOSE and ends the program
    run(sample_dvi().string());
}

// The busy-mode table the headless shell tests run too, on the real window.
TEST_F(ViewerWindow, BusyModeBeepsAtWorkAndOnlyCloseGetsThrough) {
    // The shared table gets a way to read the beep count, not the count itself, so it can compare
    // the number before and after each message.
    then([&] { test_support::expect_busy_mode_answers([this] { return host_->beeps(); }); });
    then([&] { choose("File", "Exit"); });
    run(sample_dvi().string());
}

// The double clicks of the table the headless shell tests run too, made with
// the mouse on the real bar.
TEST_F(ViewerWindow, DoubleClicksOnTheBarTurnPagesAsOnTheHeadlessHost) {
    // The steps hold references to the table's entries, so the table has to last until run()
    // returns.
    for (const test_support::page_turn_click& c : test_support::page_turn_clicks()) {
        then([&c] {
            current_page = c.start;
            y_scroll = -0.5;
            // origin_y is worked out from the scroll position, so it is computed after page and
            // y_scroll are set. Setting the variables directly goes round the code that would do
            // this for a key.
            origin_y = compute_origin_y();
            InvalidateRect(main_window, nullptr, TRUE);  // the thumb follows at the paint
        });
        then([&c, this] {
            // The down arrow stands for SB_LINEDOWN; any other code in the table is clicked in the
            // bar's area above the thumb.
            const QStyle::SubControl part =
                c.code == SB_LINEDOWN ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubPage;
            double_click(vertical_bar(), part_of(vertical_bar(), part));
        });
        then([&c] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(current_page, c.page);
            EXPECT_NEAR(y_scroll, c.y, 1e-9);
        });
    }
    then([&] { choose("File", "Exit"); });
    run(sample_dvi().string());
}

// A page turn by key gives the number of client updates one turn costs, and the double click has
// to cost the same. Its first press alone would scroll, so an extra update would mean that this
// scroll had been painted on its own.
TEST_F(ViewerWindow, DoubleClickOnTheArrowTurnsThePageOnceAndPaintsOnce) {
    auto one_paint = std::make_shared<int>();
    auto start = std::make_shared<int>();
    then([&, start] {
        *start = host_->client_updates();
        QTest::keyClick(window()->client(), Qt::Key_PageDown);
    });
    then([&, one_paint, start] {
        *one_paint = host_->client_updates() - *start;
        ASSERT_GT(*one_paint, 0);
        // Back to the first page, so that the double click makes the same turn, from page 0 to 1,
        // as the key that was measured.
        QTest::keyClick(window()->client(), Qt::Key_Home);
    });
    then([&, start] {
        ASSERT_EQ(current_page, 0);
        *start = host_->client_updates();
        double_click(vertical_bar(), part_of(vertical_bar(), QStyle::SC_ScrollBarAddLine));
    });
    then([&, one_paint, start] {
        EXPECT_EQ(current_page, 1);
        // Exactly the top of the new page: nothing of the first press's small scroll may remain.
        EXPECT_EQ(y_scroll, 0.0);
        EXPECT_EQ(host_->client_updates() - *start, *one_paint);
        // One click only scrolls, by the small step.
        QTest::mouseClick(vertical_bar(), Qt::LeftButton, {},
                          part_of(vertical_bar(), QStyle::SC_ScrollBarAddLine));
    });
    then([&] {
        EXPECT_EQ(current_page, 1);
        EXPECT_NEAR(y_scroll, -line_step_inches(), 1e-9);
        // The wheel steps as the arrows do: one notch towards the user, one step down.
        QWheelEvent turn(QPointF(10, 10), window()->client()->mapToGlobal(QPointF(10, 10)),
                         QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(window()->client(), &turn);
    });
    then([&] {
        EXPECT_EQ(current_page, 1);
        // One step from the single click and one from the wheel, both down and on the same page.
        EXPECT_NEAR(y_scroll, -2 * line_step_inches(), 1e-9);
        choose("File", "Exit");
    });
    run(sample_dvi().string());
}

TEST_F(ViewerWindow, DroppedThumbSetsTheViewAndTheThumbFollows) {
    auto dropped_at = std::make_shared<int>();
    then([&, dropped_at] {
        QScrollBar* bar = vertical_bar();
        const QPoint thumb = part_of(bar, QStyle::SC_ScrollBarSlider);
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
        // Two moves with the button held, as in a real drag; the position is read before the
        // release, while the thumb is still where the mouse took it.
        QTest::mouseMove(bar, thumb + QPoint(0, 40));
        QTest::mouseMove(bar, thumb + QPoint(0, 80));
        *dropped_at = bar->sliderPosition();
        QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(0, 80));
    });
    then([&, dropped_at] {
        // At 0 the thumb never moved, and the checks below would pass without testing anything.
        ASSERT_GT(*dropped_at, 0);
        // The bar counts in hundredths of y_scroll's unit, with the sign turned: a thumb dropped
        // at 250 gives -2.5.
        EXPECT_DOUBLE_EQ(y_scroll, -*dropped_at / 100.0);
        // The thumb stays where it was dropped, except that a position beyond 1100 is expected to
        // come back as 1100.
        EXPECT_EQ(vertical_bar()->value(), std::min(*dropped_at, 1100));
        choose("File", "Exit");
    });
    run(sample_dvi().string());
}

TEST_F(ViewerWindow, SizeChoiceMovesTheCheckMarkAndReloads) {
    auto ink_at_100 = std::make_shared<int>();
    // Room for the first page's text at 300dpi.
    then([&] { window()->resize(1900, 1500); });
    then([&, ink_at_100] {
        EXPECT_TRUE(item_checked(size_100dpi));
        EXPECT_FALSE(item_checked(size_300dpi));
        *ink_at_100 = ink_pixels();
        choose("Size", "300dpi");
    });
    then([&, ink_at_100] {
        EXPECT_FALSE(item_checked(size_100dpi));
        EXPECT_TRUE(item_checked(size_300dpi));
        EXPECT_EQ(resolution_index, 17);
        EXPECT_EQ(document_open, 1);
        // Three times the scale: far more ink in the same window.
        EXPECT_GT(ink_pixels(), 2 * *ink_at_100);
        choose("File", "Exit");
    });
    run(sample_dvi().string());
}

TEST_F(ViewerWindow, WarningAnsweredYesUnchecksWarnings) {
    then([&] {
        EXPECT_FALSE(item_checked(warnings_item));
        choose("Options", "Warnings");
    });
    then([&] {
        EXPECT_TRUE(item_checked(warnings_item));
        // The check mark and the variable are opposites: a checked item means that warnings are
        // not suppressed.
        EXPECT_EQ(warnings_suppressed, 0);
        // Reloading finds fonts missing and a broken substitution file: warnings.
        choose("Size", "100dpi");
    });
    then([&] {
        QMessageBox* box = host_->box_widget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle().toStdString(), "Foliovue Warning");
        EXPECT_TRUE(box->text().endsWith("\nIgnore further warnings?"));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        // No is the default, so a careless Enter does not turn the warnings off.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    then([&] {
        EXPECT_EQ(host_->box_widget(), nullptr);
        EXPECT_FALSE(item_checked(warnings_item));
        EXPECT_EQ(warnings_suppressed, 1);
        // The document stays open although fonts were missing: the warning does not end the
        // loading.
        EXPECT_EQ(document_open, 1);
        choose("File", "Exit");
    });
    // Written after the steps are queued but before run(), which is when the program starts and
    // the steps begin to run.
    const std::filesystem::path fixtures = std::filesystem::path(FOLIOVUE_TEST_DATA) / "fixtures";
    write_profile(fixtures / "pk", fixtures / "fonts.sub");
    run((fixtures / "dvi" / "missingfont.dvi").string());
}

TEST_F(ViewerWindow, AboutBoxIgnoresEscapeAndClosesOnOk) {
    then([&] { choose("File", "About Foliovue..."); });
    // Keeps the dialog's handle between steps. Comparing it after Escape shows that the same box
    // is still there, not a second one opened in its place.
    auto about = std::make_shared<HWND>();
    then([&, about] {
        platform::Dialog* dialog = platform::top_dialog();
        ASSERT_NE(dialog, nullptr);
        *about = dialog->handle;
        QTest::keyClick(host_->dialog_widget(*about), Qt::Key_Escape);
    });
    then([&, about] {
        ASSERT_NE(platform::top_dialog(), nullptr);
        EXPECT_EQ(platform::top_dialog()->handle, *about);
        EXPECT_TRUE(host_->dialog_widget(*about)->isVisible());
        QTest::keyClick(host_->dialog_widget(*about), Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(platform::top_dialog(), nullptr);
        choose("File", "Exit");
    });
    run("");
}

}  // namespace
