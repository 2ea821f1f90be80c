// Fonts from the TeX installation, as a user meets them: a document opens with
// no set-up and its fonts are made at the Size (mode cx, base 300 dpi), pixel
// for pixel as dvipng draws the same PK files; our tree's neighbours and TFM
// widths behind them; the switches that turn them off; File Close while they
// are made. Each test has a scratch TEXMFVAR and VARTEXFONTS.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fonts/font_making.h"
#include "fonts/font_records.h"
#include "platform/user.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/image/png_reader.h"
#include "core/messages.h"
#include "core/commands.h"
#include "shell/painting.h"
#include "shell_run.h"
#include "support/tex_installation.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* no_file_paths_text =
    "There are no filepaths specified in your WIN.INI file. \n\n Please install them with the "
    "'filepaths' item on the Options menu.";
constexpr uint32_t ink = 0x000000;
// Our characters stay within 2 pixels of their exact places, dvipng rounds
// each place on its own: a line's length may differ by a little more.
constexpr int line_length_tolerance = 3;

std::string data(const std::string& name) {
    return std::string(FOLIOVUE_TEST_DATA "/texfonts/") + name;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

template <typename Ink>
Box ink_box(int width, int height, Ink is_ink) {
    Box b{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!is_ink(x, y)) continue;
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

struct Component {
    int left, top, width, height, ink;
};

// The 8-connected pieces of ink, left to right.
template <typename Ink>
std::vector<Component> components(int width, int height, Ink is_ink) {
    std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
    std::vector<Component> found;
    for (int y0 = 0; y0 < height; ++y0) {
        for (int x0 = 0; x0 < width; ++x0) {
            if (seen[static_cast<std::size_t>(y0) * width + x0] || !is_ink(x0, y0)) continue;
            Box b{x0, y0, x0, y0};
            int count = 0;
            std::vector<std::pair<int, int>> todo{{x0, y0}};
            seen[static_cast<std::size_t>(y0) * width + x0] = 1;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++count;
                b = Box{std::min(b.left, x), std::min(b.top, y), std::max(b.right, x),
                        std::max(b.bottom, y)};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        char& s = seen[static_cast<std::size_t>(ny) * width + nx];
                        if (s || !is_ink(nx, ny)) continue;
                        s = 1;
                        todo.push_back({nx, ny});
                    }
                }
            }
            found.push_back(Component{b.left, b.top, b.width(), b.height(), count});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Component& a, const Component& b) { return a.left < b.left; });
    return found;
}

class TexFonts : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        if (!test_support::have_tex_installation()) GTEST_SKIP() << "no TeX installation";
        cache.emplace(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // mktexpk's own temporary files, and ours, land in the scratch tree.
        const char* tmp = std::getenv("TMPDIR");
        saved_tmpdir = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
        fs::create_directories(scratch());
        setenv("TMPDIR", scratch().c_str(), 1);
    }
    void TearDown() override {
        ShellRun::TearDown();
        if (saved_tmpdir) {
            setenv("TMPDIR", saved_tmpdir->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        cache.reset();
    }

    fs::path scratch() const { return cache->root / "tmp"; }

    // Every file under the scratch TEXMFVAR and VARTEXFONTS whose name ends in pk.
    std::vector<std::string> pk_files() const {
        std::vector<std::string> found;
        for (const fs::path& root : {cache->var(), cache->fonts()}) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                const std::string name = entry.path().filename().string();
                if (entry.is_regular_file() && name.size() > 2 &&
                    name.compare(name.size() - 2, 2, "pk") == 0)
                    found.push_back(entry.path().string());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // A copy of the record of the font named name (blocks move when unlocked).
    static std::optional<font_entry> font_named(const char* name) {
        for (HGLOBAL h = font_list; h != 0;) {
            const font_entry* f = lock_font(h);
            const font_entry copy = *f;
            GlobalUnlock(h);
            if (std::strcmp(copy.font_name, name) == 0) return copy;
            h = copy.next;
        }
        return std::nullopt;
    }

    const platform::Surface& client() { return platform::find_window(main_window)->client; }

    Box client_ink() {
        const platform::Surface& s = client();
        return ink_box(s.width, s.height, [&](int x, int y) { return s.at(x, y) == ink; });
    }

    // Opens a file as from the command line, after the given profile.
    void open_later(const std::string& path) {
        then([path] {
            std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
            have_dvi_name = 1;
            name_from_command_line = 1;
            platform::menu_command(main_window, command_open);
        });
    }

    std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const auto& box : host.boxes()) texts.push_back(box.text);
        return texts;
    }

    // dvipng's page 1 of the same PK files, without anti-aliasing, cropped to its ink.
    platform::Surface dvipng_page(const std::string& dvi) {
        const fs::path png = scratch() / "dvipng.png";
        const std::string line = "cd '" + fs::current_path().string() +
                                 "' && dvipng --freetype0 -Q 1 -D 100 -p =1 -l =1 -T tight -bg "
                                 "White -fg Black -o '" + png.string() + "' '" + dvi +
                                 "' >/dev/null 2>&1";
        platform::Surface page;
        if (std::system(line.c_str()) == 0) platform::read_png(png.string(), page);
        return page;
    }

    static bool ink_at(const platform::Surface& image, int x, int y) {
        return (image.at(x, y) & 0xFFFFFF) == ink;
    }

    // The glyphs are the same rasters at the same heights; along the line
    // the two previewers round the characters' places each their own way.
    void expect_rows_as_dvipng(const std::string& dvi, const Box& ours,
                               const std::vector<uint32_t>& our_pixels, int our_width) {
        const platform::Surface theirs = dvipng_page(dvi);
        ASSERT_GT(theirs.width, 0);
        const Box box = ink_box(theirs.width, theirs.height,
                                [&](int x, int y) { return ink_at(theirs, x, y); });
        ASSERT_EQ(ours.height(), box.height());
        EXPECT_LE(std::abs(ours.width() - box.width()), line_length_tolerance);
        for (int y = 0; y < box.height(); ++y) {
            int our_row = 0;
            int their_row = 0;
            for (int x = 0; x < our_width; ++x)
                our_row += our_pixels[static_cast<std::size_t>(ours.top + y) * our_width + x] == ink;
            for (int x = 0; x < theirs.width; ++x) their_row += ink_at(theirs, x, box.top + y);
            EXPECT_EQ(our_row, their_row) << "row " << y;
        }
    }

    std::optional<test_support::ScratchTexCache> cache;
    std::optional<std::string> saved_tmpdir;
};

TEST_F(TexFonts, WithNoProfileALatexDocumentOpensAndMatchesDvipng) {
    Box ours;
    std::vector<uint32_t> our_pixels;
    int our_width = 0;
    settle([&] {
        ASSERT_EQ(document_open, 1);
        ours = client_ink();
        our_width = client().width;
        our_pixels = client().rgb();
        const std::optional<font_entry> bold = font_named("cmbx10");
        ASSERT_TRUE(bold);
        EXPECT_NE(std::strstr(bold->font_file_name, "/cx/"), nullptr) << bold->font_file_name;
        EXPECT_TRUE(std::string(bold->font_file_name).starts_with(cache->var().string()));
    });
    run(data("cm.dvi"));
    EXPECT_TRUE(host.boxes().empty());
    // The fonts of page 1 were made first; cmti10 (page 2 only) waits for its page.
    const std::vector<std::string> made = pk_files();
    ASSERT_GE(made.size(), 2u);
    EXPECT_TRUE(std::any_of(made.begin(), made.end(),
                            [](const std::string& p) { return p.ends_with("cm/cmr10.100pk"); }));

    expect_rows_as_dvipng(data("cm.dvi"), ours, our_pixels, our_width);
    EXPECT_EQ(pk_files(), made) << "dvipng made fonts of its own";
}

TEST_F(TexFonts, AT1DocumentWithNoProfileMatchesDvipng) {
    settle([&] {
        ASSERT_EQ(document_open, 1);
        ASSERT_TRUE(font_named("ecrm1000"));
        expect_rows_as_dvipng(data("t1.dvi"), client_ink(), client().rgb(), client().width);
    });
    run(data("t1.dvi"));
    EXPECT_TRUE(host.boxes().empty());
}

// Fonts with no METAFONT source: Latin Modern in T1 (Type 1 outlines drawn
// through FreeType), and Times through mathptmx (virtual fonts over Type 1
// outlines).
TEST_F(TexFonts, OutlineFontsAndVirtualFontsOverThemShowTheirText) {
    for (const char* name : {"lm.dvi", "times.dvi"}) {
        SCOPED_TRACE(name);
        restart();
        settle([&] {
            ASSERT_EQ(document_open, 1);
            EXPECT_TRUE(client_has_ink());
            const Box ink = client_ink();
            EXPECT_GT(ink.width(), 100);  // a line of text, not a stray glyph
        });
        run(data(name));
        EXPECT_TRUE(host.boxes().empty());
    }
}

TEST_F(TexFonts, AFontOfALaterPageIsMadeWhenItsPageIsShownWithTheSamePixels) {
    std::vector<uint32_t> made_late;
    settle([] { ASSERT_EQ(document_open, 1); });
    command(command_next);
    settle([&] {
        ASSERT_EQ(current_page, 1);
        const std::optional<font_entry> italic = font_named("cmti10");
        ASSERT_TRUE(italic);
        EXPECT_EQ(italic->deferred, 0);
        EXPECT_NE(italic->hppp, 0);
        EXPECT_TRUE(client_has_ink());
        made_late = client().rgb();
        platform::menu_command(main_window, command_close);
    });
    // Opened again, the font comes from the cache at once.
    open_later(data("cm.dvi"));
    command(command_next);
    settle([&] {
        ASSERT_EQ(current_page, 1);
        ASSERT_TRUE(font_named("cmti10"));
        EXPECT_EQ(font_named("cmti10")->deferred, 0);
        EXPECT_TRUE(client().rgb() == made_late);
    });
    run(data("cm.dvi"));
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(TexFonts, MakingSaysWhatItMakesTheShownPageFirstAndReportsFailures) {
    queue_font_making("cmbx10", 100, 1);
    queue_font_making("cmr10", 100, 0);
    queue_font_making("xyzr10", 100, 1);  // nothing can make it
    std::string progress;
    for (int i = 0; i < 500 && progress.empty(); ++i) {
        progress = font_making_progress();
        if (progress.empty()) wait_for_font_jobs(2);
    }
    EXPECT_TRUE(progress.starts_with("Making fonts: ") && progress.ends_with(" of 3, cmr10 at 100 dpi"))
        << progress;
    while (!font_making_done(true)) wait_for_font_jobs(10);
    EXPECT_EQ(font_making_progress(), "");
    EXPECT_EQ(font_job("cmr10", 100), font_job_state::made);
    EXPECT_TRUE(fs::is_regular_file(font_job_path("cmr10", 100)));
    EXPECT_EQ(font_job("xyzr10", 100), font_job_state::failed);
    EXPECT_NE(font_job_log_tail("xyzr10", 100).find("mktexpk"), std::string::npos);
    EXPECT_EQ(font_job("cmr10", 110), font_job_state::none);
    abort_font_making();
    EXPECT_EQ(font_job("cmr10", 100), font_job_state::none);
    EXPECT_TRUE(fs::is_empty(scratch()));
}

TEST_F(TexFonts, AFontMadeAtSize300IsModeCxAt300Dpi) {
    set_profile("params", "17 1.0 1.0");  // Size 300dpi
    settle([] { ASSERT_EQ(document_open, 1); });
    run(data("plain.dvi"));
    const std::vector<std::string> made = pk_files();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].ends_with("/pk/cx/public/cm/cmr10.300pk")) << made[0];
    // The same bytes as the fixture that METAFONT made in mode cx at 300 dpi,
    // after the preamble's comment (which holds the date).
    const auto after_comment = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        return bytes.size() < 3 ? std::string() : bytes.substr(3 + static_cast<uint8_t>(bytes[2]));
    };
    const std::string fixture = after_comment(fixture_pk() + "300/cmr10.pk");
    ASSERT_FALSE(fixture.empty());
    EXPECT_TRUE(after_comment(made[0]) == fixture);
}

// xyzr10 has a TFM file (in the current directory, where kpathsea looks
// first) but no METAFONT source, so mktexpk fails for it.
class MissingFont : public TexFonts {
protected:
    void SetUp() override {
        TexFonts::SetUp();
        if (IsSkipped()) return;
        fs::copy_file(data("xyzr10.tfm"), temp_dir / "xyzr10.tfm");
        fs::current_path(temp_dir);
        tree = temp_dir / "pk";
        fs::create_directories(tree);
        set_profile("fontpath", tree.string() + "/");
        std::ofstream(temp_dir / "fonts.sub") << "% no rules\n";
        set_profile("subfile", (temp_dir / "fonts.sub").string());
        then([] { toggle_warnings(); });
    }
    fs::path tree;
};

TEST_F(MissingFont, FallsBackThroughTheNeighboursOfOurTree) {
    fs::create_directories(tree / "110");
    fs::copy_file(fixture_pk() + "110/cmr10.pk", tree / "110" / "xyzr10.pk");
    then([] { toggle_debug_font_fail(); });
    open_later(data("unknown.dvi"));
    settle([&] {
        ASSERT_EQ(document_open, 1);
        ASSERT_TRUE(font_named("xyzr10"));
        EXPECT_EQ(std::string(font_named("xyzr10")->font_file_name),
                  (tree / "110" / "xyzr10.pk").string());
    });
    run();
    const std::vector<std::string> texts = warnings();
    const std::string neighbour = "Font file [xyzr10 [mag 502]] could not be opened.\n---using "
                                  "nearest neighbor [" + (tree / "110" / "xyzr10.pk").string() +
                                  " [mag 550]] instead.";
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const std::string& t) { return t.starts_with(neighbour); }))
        << ::testing::PrintToString(texts);
    // mktexpk's failure, with the last lines of what it said.
    const std::string failed = "mktexpk could not make [xyzr10] at 100 dpi:\n";
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.starts_with(failed) && t.find("mktexpk") != t.rfind("mktexpk");
    }));
    const std::string from_tex = "Font file [cmr10 [mag 502]] taken from the TeX installation: ";
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const std::string& t) { return t.starts_with(from_tex); }));
}

TEST_F(MissingFont, WithNoPkFileAnywhereItsTfmWidthsKeepTheLineInPlace) {
    int line_end_known = -1;
    int line_end_missing = -2;
    open_later(data("known.dvi"));
    settle([&] {
        ASSERT_EQ(document_open, 1);
        line_end_known = client_ink().right;
    });
    open_later(data("unknown.dvi"));
    settle([&] {
        ASSERT_EQ(document_open, 1);
        const std::optional<font_entry> missing = font_named("xyzr10");
        const std::optional<font_entry> roman = font_named("cmr10");
        ASSERT_TRUE(missing && roman);
        EXPECT_EQ(missing->font_file_name[0], '\0');
        EXPECT_EQ(missing->chars['M'].tfm_width, roman->chars['M'].tfm_width);
        EXPECT_NE(missing->chars['M'].tfm_width, 0);
        line_end_missing = client_ink().right;
    });
    run();
    EXPECT_EQ(line_end_missing, line_end_known);
}

TEST_F(TexFonts, SwitchedOffTheProgramAsksForItsFilePaths) {
    struct Case {
        const char* profile_value;  // texfonts=, nullptr for none
        const char* mktexpk;        // MKTEXPK=, nullptr for unset
    };
    for (const Case c : {Case{"0", nullptr}, Case{nullptr, "0"}}) {
        SCOPED_TRACE(c.profile_value != nullptr ? "texfonts=0" : "MKTEXPK=0");
        restart();
        if (c.profile_value != nullptr) set_profile("texfonts", c.profile_value);
        if (c.mktexpk != nullptr) setenv("MKTEXPK", c.mktexpk, 1);
        then([] { EXPECT_EQ(document_open, 0); });
        run(data("plain.dvi"));
        unsetenv("MKTEXPK");
        set_profile("texfonts", "1");
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_EQ(host.boxes()[0].text, no_file_paths_text);
        EXPECT_TRUE(pk_files().empty());
    }
}

TEST_F(TexFonts, FileCloseOrTheCloseButtonWhileFontsAreMadeAbortsAndLeavesNoPkFile) {
    for (const bool close_button : {false, true}) {
        SCOPED_TRACE(close_button ? "close button" : "File Close");
        restart();
        set_profile("params", "17 1.0 1.0");  // Size 300dpi: METAFONT takes a while
        then([close_button] {
            std::snprintf(dvi_path, sizeof dvi_path, "%s", data("cm.dvi").c_str());
            have_dvi_name = 1;
            name_from_command_line = 1;
            platform::menu_command(main_window, command_open);
            if (close_button) {
                platform::system_command(main_window, SC_CLOSE);
            } else {
                platform::menu_command(main_window, command_close);
            }
        });
        then([&] {
            // Only File Close leaves the window open.
            EXPECT_FALSE(close_button);
            EXPECT_EQ(document_open, 0);
            EXPECT_EQ(loading_fonts, 0);
        });
        run();
        EXPECT_EQ(host.beeps(), 0);
        // Every mktexpk and METAFONT has ended and been reaped, no scratch
        // directory of a run is left, and no PK file where kpathsea looks.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_TRUE(fs::is_empty(scratch()));
        EXPECT_TRUE(pk_files().empty());
    }
}

// fvtwo is a virtual font of our own over cmr10 and cmbx10: its A is cmr10's
// A, then cmbx10's B raised 3 points, then a rule (fvtwo.vpl). kpathsea
// finds it in the current directory.
class VirtualFont : public TexFonts {
protected:
    void SetUp() override {
        TexFonts::SetUp();
        if (IsSkipped()) return;
        for (const char* file : {"fvtwo.vf", "fvtwo.tfm"})
            fs::copy_file(data(file), temp_dir / file);
        fs::current_path(temp_dir);
    }
};

TEST_F(VirtualFont, ACharacterOfTwoGlyphsAndARuleIsDrawnAsDvipngDrawsIt) {
    settle([&] {
        ASSERT_EQ(document_open, 1);
        const std::optional<font_entry> virtual_font = font_named("fvtwo");
        ASSERT_TRUE(virtual_font);
        EXPECT_EQ(std::string(virtual_font->font_file_name), (temp_dir / "fvtwo.vf").string());
        // 1.6 of the design size of 10 points.
        EXPECT_EQ(virtual_font->chars['A'].tfm_width, 1048576);
        // Every glyph and the rule as dvipng draws them, each in its place to
        // a pixel (the two round positions each their own way).
        const platform::Surface& s = client();
        const auto ours =
            components(s.width, s.height, [&](int x, int y) { return s.at(x, y) == ink; });
        const platform::Surface image = dvipng_page(data("vf.dvi"));
        ASSERT_GT(image.width, 0);
        const auto theirs = components(image.width, image.height,
                                       [&](int x, int y) { return ink_at(image, x, y); });
        ASSERT_EQ(ours.size(), 4u);  // A, the raised bold B, the rule; then the B of fvtwo
        ASSERT_EQ(theirs.size(), ours.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ours[i].width, theirs[i].width);
            EXPECT_EQ(ours[i].height, theirs[i].height);
            EXPECT_EQ(ours[i].ink, theirs[i].ink);
            EXPECT_LE(std::abs((ours[i].left - ours[0].left) - (theirs[i].left - theirs[0].left)), 1);
            EXPECT_LE(std::abs((ours[i].top - ours[0].top) - (theirs[i].top - theirs[0].top)), 1);
        }
    });
    run(data("vf.dvi"));
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(VirtualFont, AReloadDrawsTheSameCharacterAgain) {
    set_profile("autoreload", "0");
    const std::string copy = (temp_dir / "vf.dvi").string();
    fs::copy_file(data("vf.dvi"), copy);
    std::vector<uint32_t> first;
    const virtual_font* before = nullptr;
    settle([&] {
        ASSERT_EQ(document_open, 1);
        first = client().rgb();
        before = font_named("fvtwo")->virtual_chars;
        platform::key_down(main_window, VK_F5, false);
        for (int t = 0; t < 100; t += 10) {
            platform::advance_clock(10);
            platform::pump_pending(main_window, accelerators);
        }
    });
    settle([&] {
        ASSERT_EQ(document_open, 1);
        ASSERT_TRUE(font_named("fvtwo"));
        // Read again, with fonts of its own (the old ones are gone).
        EXPECT_NE(font_named("fvtwo")->virtual_chars, nullptr);
        EXPECT_NE(font_named("fvtwo")->virtual_chars, before);
        request_paint(main_window, true);
    });
    settle([&] { EXPECT_TRUE(client().rgb() == first); });
    run(copy);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(VirtualFont, AMalformedFileIsNotAValidFontFile) {
    std::ifstream in(data("fvtwo.vf"), std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), {}};
    const std::size_t packet = good.find('A');  // cc of A's packet, its commands 4 bytes on
    ASSERT_NE(packet, std::string::npos);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string bop_in_packet = good;
    bop_in_packet[packet + 4] = static_cast<char>(139);
    std::string unknown_font = good;
    unknown_font[good.find(static_cast<char>(172), packet)] = static_cast<char>(180);
    std::string names_itself = good;
    names_itself.replace(good.find("cmr10"), 5, "fvtwo");
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"a font of its own is itself", names_itself},
        {"bop in a packet", bop_in_packet},
        {"a font it does not define", unknown_font},
        {"no preamble", "\x01" + good.substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        std::ofstream(temp_dir / "fvtwo.vf", std::ios::binary | std::ios::trunc) << c.bytes;
        then([] { EXPECT_EQ(document_open, 0); });
        run(data("vf.dvi"));
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_EQ(host.boxes()[0].text,
                  " Font file [" + (temp_dir / "fvtwo.vf").string() + "] is not a valid VF file");
    }
}
}  // namespace
