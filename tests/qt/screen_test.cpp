// The real window on today's screens: maximised on a 2560 x 1440 screen, and
// on a screen of device pixel ratio 2. Each runs in a process of its own with
// its screen (see tests/CMakeLists.txt) and is skipped on any other.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "core/state.h"
#include "platform/gdi.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "platform/user.h"
#include "viewer_session.h"

namespace {

constexpr WORD size_174dpi = 136;
constexpr WORD size_300dpi = 137;

bool screen_is(int width, int height, double ratio) {
    ensure_qt_application();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->devicePixelRatio() == ratio &&
           screen->geometry().size() == QSize(width, height);
}

// The columns and rows of the client surface that hold ink.
struct InkExtent {
    int left = -1, right = -1, top = -1, bottom = -1;
    std::vector<bool> columns, rows;
};

// Of the part of the client surface left of `columns` and above `rows`.
InkExtent ink_extent(int columns = 1 << 30, int rows = 1 << 30) {
    InkExtent e;
    const platform::Window* w = platform::find_window(main_window);
    const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
    e.columns.assign(std::min(w->client.width, columns), false);
    e.rows.assign(std::min(w->client.height, rows), false);
    for (int y = 0; y < static_cast<int>(e.rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(e.columns.size()); ++x)
            if (w->client.at(x, y) != paper) e.columns[x] = e.rows[y] = true;
    auto first = [](const std::vector<bool>& v) {
        return static_cast<int>(std::find(v.begin(), v.end(), true) - v.begin());
    };
    auto last = [](const std::vector<bool>& v) {
        return static_cast<int>(v.rend() - std::find(v.rbegin(), v.rend(), true)) - 1;
    };
    e.left = first(e.columns);
    e.right = last(e.columns);
    e.top = first(e.rows);
    e.bottom = last(e.rows);
    return e;
}

// Every band of `band` pixels from `from` to `to` holds some ink.
bool inked_throughout(const std::vector<bool>& inked, int from, int to, int band) {
    for (int start = from; start + band <= to; start += band)
        if (std::none_of(inked.begin() + start, inked.begin() + start + band,
                         [](bool b) { return b; }))
            return false;
    return true;
}

class ScreenTest : public QtViewerTest {};

// Maximised on a 2560 x 1440 screen, the window shows the whole width of the
// page at 100dpi and, at 300dpi, as much as fits, with text throughout.
TEST_F(ScreenTest, MaximisedOnAWideScreenShowsTextThroughout) {
    if (!screen_is(2560, 1440, 1.0)) GTEST_SKIP() << "needs a 2560 x 1440 screen";
    auto at_100 = std::make_shared<InkExtent>();
    then([&] { window()->showMaximized(); });
    then([&, at_100] {
        EXPECT_GT(client_width, 2400);
        EXPECT_GT(client_height, 1300);
        // The whole width of the page fits, with room to its right.
        const InkExtent page = ink_extent();
        EXPECT_GT(page.right, 400);
        EXPECT_LT(page.right, 850);
        EXPECT_TRUE(inked_throughout(page.columns, page.left, page.right, 100));
        // The part of the page that the window shows at three times the scale.
        *at_100 = ink_extent(client_width / 3, client_height / 3);
        EXPECT_GT(at_100->bottom, 0);
        choose("Size", "300dpi");
    });
    then([&, at_100] {
        const InkExtent e = ink_extent();
        EXPECT_TRUE(item_checked(size_300dpi));
        // All of that part, three times as wide and tall: text past the old
        // 800 columns and 1100 rows, and throughout.
        EXPECT_GE(e.right, 3 * at_100->right - 10);
        EXPECT_GE(e.bottom, 3 * at_100->bottom - 10);
        EXPECT_GT(e.right, 1200);
        EXPECT_TRUE(inked_throughout(e.columns, e.left, e.right, 100));
        EXPECT_TRUE(inked_throughout(e.rows, e.top, e.bottom, 250));
        choose("File", "Exit");
    });
    run(sample_dvi().string());
}

// At a device pixel ratio of 2 the client surface has one pixel per device
// pixel, twice the widget's size, shown exactly as drawn; a new profile
// starts at the Size nearest 200 dpi.
TEST_F(ScreenTest, HighDensityScreenShowsTheFramebufferPixelForPixel) {
    ensure_qt_application();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->devicePixelRatio() != 2.0) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    then([&] {
        platform::ClientView* client = window()->client();
        EXPECT_EQ(client_width, 2 * client->width());
        EXPECT_EQ(client_height, 2 * client->height());
        EXPECT_TRUE(item_checked(size_174dpi));
        EXPECT_EQ(resolution_index, 16);
        const QImage shown = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const platform::Window* w = platform::find_window(main_window);
        ASSERT_EQ(shown.width(), w->client.width);
        ASSERT_EQ(shown.height(), w->client.height);
        int differences = 0, ink = 0;
        const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
        for (int y = 0; y < shown.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x) {
                const std::uint32_t drawn = w->client.at(x, y);
                differences += (line[x] & 0xFFFFFF) != (drawn & 0xFFFFFF);
                ink += drawn != paper;
            }
        }
        EXPECT_EQ(differences, 0);
        EXPECT_GT(ink, 1000);
        choose("File", "Exit");
    });
    run(sample_dvi().string());
}

}  // namespace
