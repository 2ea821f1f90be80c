// A document rewritten beneath the open window, as TeX rewrites it: every
// paint shows a whole page of the old or of the new version, nothing is
// reported while the file is being written, and the new version comes up at
// the same page and scroll position.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "fonts/font_records.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/live_reload.h"
#include "core/commands.h"
#include "shell/painting.h"
#include "shell/window_procedure.h"
#include "shell_run.h"

namespace {

using Pixels = std::vector<std::uint32_t>;
using Bytes = std::vector<char>;

Bytes bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string reload_data(const char* name) {
    return std::string(FOLIOVUE_TEST_DATA "/reload/") + name;
}

Pixels client_pixels() {
    return platform::find_window(main_window)->client.rgb();
}

std::string title() {
    return platform::find_window(main_window)->title;
}

// What every paint showed that was neither of the pictures allowed.
struct PaintCheck {
    std::vector<Pixels> allowed;
    int paints = 0;
    int strangers = 0;
};
PaintCheck* paint_check = nullptr;

LRESULT checking_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool was_pending = platform::window_paint_pending(window);
    const LRESULT result = FOLIOVUEWNDPROC(window, message, wParam, lParam);
    if (message == WM_PAINT && was_pending && !platform::window_paint_pending(window) &&
        paint_check != nullptr) {
        ++paint_check->paints;
        const Pixels shown = client_pixels();
        bool known = false;
        for (const Pixels& p : paint_check->allowed) known = known || p == shown;
        if (!known) ++paint_check->strangers;
    }
    return result;
}

class Reload : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        set_fixture_paths();
        story = (temp_dir / "story.dvi").string();
        old_version = bytes_of(reload_data("story1.dvi"));
        new_version = bytes_of(reload_data("story2.dvi"));
        write(old_version);
    }
    void TearDown() override {
        paint_check = nullptr;
        ShellRun::TearDown();
    }

    // In place, as TeX writes: truncated, then the bytes given.
    void write(const Bytes& bytes, std::size_t length = SIZE_MAX) {
        std::ofstream out(story, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(std::min(length, bytes.size())));
    }
    // The program runs meanwhile, its clock going on in steps of 10 ms.
    // A new version is read off the window's thread: its reading takes no
    // time on this clock.
    static void pass_time(int ms) {
        for (int t = 0; t < ms; t += 10) {
            platform::advance_clock(10);
            platform::pump_pending(main_window, accelerators);
            while (platform::background_jobs_pending() > 0) {
                platform::wait_for_background_jobs(-1);
                platform::pump_pending(main_window, accelerators);
            }
        }
    }
    static void invalidate_and_paint() {
        request_paint(main_window, true);
        platform::pump_pending(main_window, accelerators);
    }
    static void open(const std::string& path) {
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        have_dvi_name = 1;
        name_from_command_line = 1;
        platform::menu_command(main_window, command_open);
    }
    // Page 3, two small steps down and one right: the place the user is at.
    void go_to_the_place() {
        command(command_next);
        command(command_next);
        command(command_down_line);
        command(command_down_line);
        command(command_right_line);
    }
    // The pictures of both versions at the place, then the story opened there.
    void open_story_at_the_place() {
        then([this] { open(reload_data("story2.dvi")); });
        go_to_the_place();
        settle([this] { check.allowed.push_back(client_pixels()); });
        then([this] { open(story); });
        go_to_the_place();
        settle([this] {
            check.allowed.push_back(client_pixels());
            ASSERT_NE(check.allowed[0], check.allowed[1]);
            place = {current_page, x_scroll, y_scroll};
            paint_check = &check;
            platform::find_window(main_window)->procedure = checking_procedure;
        });
    }
    void expect_new_version_at_the_place() {
        EXPECT_EQ(page_count, 4);
        EXPECT_EQ(current_page, place.page);
        EXPECT_EQ(x_scroll, place.x);
        EXPECT_EQ(y_scroll, place.y);
        EXPECT_EQ(client_pixels(), check.allowed[0]);
        EXPECT_EQ(title(), "TeX Previewer - story.dvi");
    }
    void expect_old_version_waiting() {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(page_count, 3);
        EXPECT_EQ(client_pixels(), check.allowed[1]);
        EXPECT_EQ(title(), "TeX Previewer - story.dvi (waiting for TeX)");
    }

    std::string story;
    Bytes old_version, new_version;
    PaintCheck check;
    struct {
        int16 page;
        double x, y;
    } place{};
};

TEST_F(Reload, RewrittenInPlaceWithAnotherDocumentShowsItAtTheSamePlace) {
    open_story_at_the_place();
    then([this] {
        write(new_version);
        pass_time(settle_time_ms / 2);
        // Not settled yet: the old pages, marked as out of date.
        expect_old_version_waiting();
        pass_time(settle_time_ms);
        expect_new_version_at_the_place();
        invalidate_and_paint();
    });
    run(story);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_GT(check.paints, 0);
    EXPECT_EQ(check.strangers, 0);
}

TEST_F(Reload, TruncatedFilesKeepTheOldPagesWithoutABox) {
    open_story_at_the_place();
    then([this] {
        // Offsets in the preamble, in pages, in the postamble's font definitions
        // and in post_post. (Its trailer has five bytes of 223: cut by one, it is
        // complete.)
        const std::size_t size = new_version.size();
        for (std::size_t length :
             {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{300}, size / 2,
              size - 60, size - 20, size - 8, size - 6}) {
            SCOPED_TRACE(length);
            write(new_version, length);
            pass_time(settle_time_ms + 50);
            invalidate_and_paint();
            expect_old_version_waiting();
        }
        EXPECT_TRUE(host.boxes().empty());
        write(new_version);
        pass_time(settle_time_ms + 50);
        expect_new_version_at_the_place();
    });
    run(story);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(check.strangers, 0);
}

TEST_F(Reload, SlowWriteInChunksReloadsOnceItIsComplete) {
    open_story_at_the_place();
    then([this] {
        constexpr std::size_t chunk = 256;
        write(new_version, 0);
        for (std::size_t done = 0; done < new_version.size();) {
            const std::size_t length = std::min(chunk, new_version.size() - done);
            std::ofstream(story, std::ios::binary | std::ios::app)
                .write(new_version.data() + done, static_cast<std::streamsize>(length));
            done += length;
            if (done < new_version.size()) {
                // TeX may pause between pages for longer than the settle time.
                pass_time(settle_time_ms * 3);
                invalidate_and_paint();
                expect_old_version_waiting();
            }
        }
        pass_time(settle_time_ms + 50);
        expect_new_version_at_the_place();
    });
    run(story);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(check.strangers, 0);
}

// TeX stopped at an error, or pausing on a long page, leaves the file half
// written: the title says so, and no box takes the keys from the editor.
TEST_F(Reload, AVersionThatStaysBrokenIsNamedInTheTitleWithoutABox) {
    open_story_at_the_place();
    then([this] {
        write(new_version, new_version.size() / 2);
        pass_time(settle_time_ms + 50);
        EXPECT_EQ(title(), "TeX Previewer - story.dvi (waiting for TeX)");
        pass_time(10000);
        EXPECT_TRUE(host.boxes().empty());
        EXPECT_EQ(title(), "TeX Previewer - story.dvi (waiting for TeX: Bad end of DVI file)");
        invalidate_and_paint();
        EXPECT_EQ(page_count, 3);
        EXPECT_EQ(client_pixels(), check.allowed[1]);
    });
    run(story);
    EXPECT_EQ(check.strangers, 0);
}

// A watched file that grows to 2 GB (sparse: no disk is used) is refused at
// once off the window's thread, never read: the title says why, F5 says it
// in a box, and the old pages stay.
TEST_F(Reload, AFileGrownToTwoGigabytesIsRefusedAndTheOldPagesStay) {
    constexpr off_t two_gigabytes = off_t{2048} << 20;
    open_story_at_the_place();
    then([this] {
        ASSERT_EQ(::truncate(story.c_str(), two_gigabytes), 0);
        pass_time(give_up_time_ms * 2);
        EXPECT_TRUE(host.boxes().empty());
        EXPECT_EQ(title(), "TeX Previewer - story.dvi (waiting for TeX: The file [" + story +
                               "] is 2048 MB; a DVI file of more than 512 MB is not opened.)");
        invalidate_and_paint();
        EXPECT_EQ(page_count, 3);
        EXPECT_EQ(client_pixels(), check.allowed[1]);
        platform::menu_command(main_window, command_reload);
    });
    then([this] {
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_EQ(host.boxes()[0].text,
                  "The file [" + story + "] is 2048 MB; a DVI file of more than 512 MB is not opened.");
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(page_count, 3);
    });
    run(story);
    EXPECT_EQ(check.strangers, 0);
}

TEST_F(Reload, ADeletedFileKeepsItsPagesUntilItComesBack) {
    open_story_at_the_place();
    then([this] {
        std::filesystem::remove(story);
        pass_time(give_up_time_ms * 2);
        EXPECT_TRUE(host.boxes().empty());
        invalidate_and_paint();
        expect_old_version_waiting();
        // Created again under a temporary name and renamed over, as some tools do.
        const std::string temporary = story + ".tmp";
        std::ofstream(temporary, std::ios::binary).write(new_version.data(), new_version.size());
        std::filesystem::rename(temporary, story);
        pass_time(settle_time_ms + 50);
        expect_new_version_at_the_place();
    });
    run(story);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(check.strangers, 0);
}

TEST_F(Reload, WithAutoreloadOffF5ReloadsAndAShorterVersionShowsItsLastPage) {
    set_profile("autoreload", "0");
    write(new_version);
    command(command_last_page);
    then([this] {
        ASSERT_EQ(current_page, 3);
        EXPECT_EQ(platform::file_watch_count(), 0u);
        write(old_version);
        pass_time(give_up_time_ms * 2);
        EXPECT_EQ(page_count, 4);  // nothing noticed
        EXPECT_EQ(title(), "TeX Previewer - story.dvi");
        platform::key_down(main_window, VK_F5, false);
        pass_time(10);
        EXPECT_EQ(page_count, 3);
        EXPECT_EQ(current_page, 2);
        EXPECT_TRUE(host.boxes().empty());
        // By hand, a broken file is reported at once; the pages stay.
        write(new_version, 100);
        platform::key_down(main_window, VK_F5, false);
        pass_time(10);
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_EQ(host.boxes()[0].text, "Bad end of DVI file");
        EXPECT_EQ(page_count, 3);
        EXPECT_EQ(document_open, 1);
    });
    run(story);
}

// A host that watches no files (the renderer) keeps the version it opened,
// whatever is written meanwhile, and holds no inotify descriptor.
TEST_F(Reload, AHostThatWatchesNoFilesKeepsTheVersionItOpened) {
    host.watches = false;
    then([this] {
        EXPECT_EQ(page_count, 3);
        EXPECT_EQ(platform::file_watch_count(), 0u);
        EXPECT_EQ(platform::file_watch_descriptor(), -1);
        write(new_version);
        pass_time(give_up_time_ms * 2);
        EXPECT_EQ(page_count, 3);
        EXPECT_EQ(title(), "TeX Previewer - story.dvi");
    });
    run(story);
    EXPECT_TRUE(host.boxes().empty());
}

// Font records by name, with the first glyph raster decoded for each.
std::map<std::string, std::pair<HGLOBAL, HGLOBAL>> fonts_shown() {
    std::map<std::string, std::pair<HGLOBAL, HGLOBAL>> fonts;
    for (HGLOBAL handle = font_list; handle != 0;) {
        font_entry* font = lock_font(handle);
        HGLOBAL raster = 0;
        for (const char_entry& c : font->chars) raster = raster != 0 ? raster : c.raster;
        fonts[std::string(font->font_name) + "@" + std::to_string(font->scaled_size)] = {handle,
                                                                                         raster};
        const HGLOBAL next = font->next;
        GlobalUnlock(handle);
        handle = next;
    }
    return fonts;
}

TEST_F(Reload, TheFontsOfBothVersionsAreKeptWithTheirGlyphs) {
    open_story_at_the_place();
    then([this] {
        const auto before = fonts_shown();
        write(new_version);
        pass_time(settle_time_ms + 50);
        ASSERT_EQ(page_count, 4);
        const auto after = fonts_shown();
        int kept = 0;
        for (const auto& [name, records] : after) {
            const auto old = before.find(name);
            if (old == before.end()) continue;
            EXPECT_EQ(records, old->second) << name;
            ++kept;
        }
        EXPECT_EQ(kept, 2);  // cmr10, and cmbx10 at 1440
    });
    run(story);
}

std::size_t open_descriptors() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                      std::filesystem::directory_iterator()));
}

TEST_F(Reload, TwoHundredQuickRewritesEndOnTheLastVersionWithNothingLeaked) {
    then([this] {
        // One settled reload first, so that both versions' fonts are loaded.
        write(new_version);
        pass_time(settle_time_ms + 50);
        write(old_version);
        pass_time(settle_time_ms + 50);
        ASSERT_EQ(page_count, 3);
        const std::size_t descriptors = open_descriptors();
        const std::size_t blocks = platform::live_blocks();
        const std::size_t bytes = platform::allocated_bytes();
        constexpr int rewrites = 200;
        for (int i = 1; i <= rewrites; ++i) {
            write(i % 2 == 0 ? old_version : new_version);
            // Now and then long enough for a reload to happen in between.
            pass_time(i % 20 == 0 ? settle_time_ms + 10 : 10);
        }
        pass_time(settle_time_ms + 50);
        EXPECT_EQ(page_count, 3);  // the last one written
        EXPECT_EQ(title(), "TeX Previewer - story.dvi");
        EXPECT_EQ(open_descriptors(), descriptors);
        EXPECT_EQ(platform::file_watch_count(), 1u);
        EXPECT_EQ(platform::live_blocks(), blocks);
        EXPECT_EQ(platform::allocated_bytes(), bytes);
    });
    run(story);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(platform::file_watch_count(), 0u);
}

TEST_F(Reload, ANewVersionWaitsForThePageBeingDrawn) {
    bool box_seen = false;
    host.on_box = [&](platform::MessageBoxState&) {
        if (box_seen) return;
        box_seen = true;
        // The page is half drawn behind this box when the new version settles.
        write(new_version);
        pass_time(settle_time_ms * 2);
        EXPECT_EQ(page_count, 3);
        platform::set_allocation_limit(-1);
    };
    then([] {
        warnings_suppressed = 0;
        // No room for the glyphs of page 2 that page 1 did not have: a warning
        // box comes up in the middle of drawing it.
        platform::set_allocation_limit(static_cast<long long>(platform::allocated_bytes()));
        platform::menu_command(main_window, command_next);
    });
    then([this] {
        pass_time(settle_time_ms * 2);
        EXPECT_EQ(page_count, 4);
        EXPECT_EQ(current_page, 1);
    });
    run(story);
    platform::set_allocation_limit(-1);
    EXPECT_TRUE(box_seen);
}

TEST_F(Reload, ALinkToTheDocumentFollowsTheFileItNames) {
    // The link in one folder, the file TeX writes in another.
    const auto build = temp_dir / "build";
    std::filesystem::create_directories(build);
    const std::string linked = story;
    story = (build / "story.dvi").string();
    write(old_version);
    std::filesystem::remove(linked);
    std::filesystem::create_symlink(story, linked);
    then([this] {
        ASSERT_EQ(page_count, 3);
        write(new_version);
        pass_time(settle_time_ms + 50);
        EXPECT_EQ(page_count, 4);
    });
    run(linked);
}

}  // namespace
