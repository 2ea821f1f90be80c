// Damaged real files: DVI and PK files with bytes changed at random places
// must load and draw to an end, with a message or without, never a crash, a
// hang or a write outside a buffer (run under the sanitizers to see the last).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "dvi/document.h"
#include "support/dvi_file.h"
#include "dvi/render.h"
#include "fonts/glyphs.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/fresh_start.h"

namespace {

std::vector<std::uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

    // Opens the file and draws each of its pages.
    void open_and_draw(const std::string& path) {
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        if (open_document(dvi_path) == 0) {
            for (int page = 0; page < page_count; ++page)
                if (render_page(page_table[page]) != 0) break;
        }
        close_document();
        host.clear_log();
    }

    static void damage(std::vector<std::uint8_t>& bytes, std::mt19937& random) {
        std::uniform_int_distribution<std::size_t> where(0, bytes.size() - 1);
        int changes = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < changes; ++k)
            bytes[where(random)] = static_cast<std::uint8_t>(random());
    }

    platform::HeadlessHost host;
    test_dvi::Canvas canvas{800, 1100};
};

TEST_F(DamagedFilesTest, DamagedDocumentsEnd) {
    std::snprintf(font_path, sizeof font_path, "%s/fixtures/pk/", FOLIOVUE_TEST_DATA);
    const auto original = read_all(std::string(FOLIOVUE_TEST_DATA) + "/fixtures/dvi/basic.dvi");
    ASSERT_FALSE(original.empty());
    std::mt19937 random(4);
    for (int trial = 0; trial < 300; ++trial) {
        auto bytes = original;
        damage(bytes, random);
        open_and_draw(test_dvi::write_file("damaged.dvi", bytes));
    }
}

TEST_F(DamagedFilesTest, DamagedFontsEnd) {
    // A font tree of its own with one damaged cmr10 at Size 100dpi.
    std::string tree = test_dvi::test_dir() + "damaged-pk/";
    std::snprintf(font_path, sizeof font_path, "%s", tree.c_str());
    const auto original = read_all(std::string(FOLIOVUE_TEST_DATA) + "/fixtures/pk/100/cmr10.pk");
    ASSERT_FALSE(original.empty());
    const std::string document =
        std::string(FOLIOVUE_TEST_DATA) + "/fixtures/dvi/nesting59.dvi";
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        auto bytes = original;
        damage(bytes, random);
        test_dvi::write_file("damaged-pk/100/cmr10.pk", bytes);
        open_and_draw(document);
    }
}

}  // namespace
