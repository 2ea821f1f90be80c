// Damaged real files: DVI and PK files with a few bytes changed load and draw
// to an end with their message (or none), never a crash, a hang or a write
// outside a buffer (run under the sanitizers to see the last). The files in
// tests/data/regressions/ are basic.dvi and cmr10.pk damaged at random, one
// for each way they ended; the fuzzers of fuzz/ take them as seeds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/glyphs.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/canvas.h"
#include "support/files.h"
#include "support/fresh_start.h"

namespace {

class DamagedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::start_fresh(host);
        page_width_px = 800;
        page_height_px = 1100;
        y_fit = compute_y_fit();
        origin_x = compute_origin_x();
        origin_y = compute_origin_y();
    }
    void TearDown() override {
        close_document();
        platform::set_host(nullptr);
    }

    // Opens the file and draws each of its pages; returns the boxes shown.
    std::vector<std::string> open_and_draw(const std::string& path) {
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        if (open_document(dvi_path) == 0) {
            for (int page = 0; page < page_count; ++page)
                if (render_page(page) != 0) break;
        }
        close_document();
        std::vector<std::string> shown;
        for (const auto& box : host.boxes()) shown.push_back(box.caption + ": " + box.text);
        host.clear_log();
        return shown;
    }

    platform::HeadlessHost host;
    test_support::Canvas canvas{800, 1100};
};

const std::string regressions = std::string(FOLIOVUE_TEST_DATA) + "/regressions/";

TEST_F(DamagedFilesTest, DamagedDocumentsEndWithTheirMessage) {
    std::snprintf(font_path, sizeof font_path, "%s/fixtures/pk/", FOLIOVUE_TEST_DATA);
    struct Case {
        const char* file;
        const char* error;  // nullptr: the damage is drawn without a message
    };
    const Case cases[] = {
        {"silent-damage", nullptr},
        {"stack-underflow", "dvi file bad (stack underflow)"},
        {"font-undefined", "font 2 undefined"},
        {"font-number-wide", "font 37731 undefined"},
        {"undefined-command", "  254 is an undefined command"},
        {"pre-within-file", "  PRE occurs within file"},
        {"post-missing", " POST missing at head of postamble"},
        {"post-post-missing", " POST_POST missing after fontdefs"},
        {"post-post-without-post", " POST_POST with no preceding POST"},
        {"bad-back-chain", "getpgtab():  Invalid BOP (beginning-of-page) back chain"},
        {"bad-end", "Bad end of DVI file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> expected =
            c.error ? std::vector<std::string>{std::string("Foliovue Error: ") + c.error}
                    : std::vector<std::string>{};
        EXPECT_EQ(open_and_draw(regressions + "dvi/" + c.file + ".dvi"), expected);
    }
}

TEST_F(DamagedFilesTest, DamagedFontsEndWithTheirMessage) {
    // A font tree of its own with the damaged cmr10 at Size 100dpi.
    const std::string tree = test_support::test_dir() + "damaged-pk/";
    std::snprintf(font_path, sizeof font_path, "%s", tree.c_str());
    const std::string font = tree + "100/cmr10.pk";
    const std::string not_valid =
        "Foliovue Error:  Font file [" + font + "] is not a valid PK file";
    struct Case {
        const char* file;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"silent-damage", {}},
        // A packet length that lands in the middle of rasters: the bytes read
        // there as packets of codes up to 255 until one is no PK command.
        {"not-a-pk-file",
         {"Foliovue Error: skpkspec():  Bad PK font file [" + font + "]", not_valid}},
        {"bad-xxx",
         {"Foliovue Error: skpkspec():  Bad PK font file [" + font + "]", not_valid}},
    };
    const std::string document = std::string(FOLIOVUE_TEST_DATA) + "/fixtures/dvi/nesting59.dvi";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test_support::write_file("damaged-pk/100/cmr10.pk",
                                 test_support::read_bytes(regressions + "pk/" + c.file + ".pk"));
        EXPECT_EQ(open_and_draw(document), c.boxes);
    }
}

}  // namespace
