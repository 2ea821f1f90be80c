// Tests that open a document of the test data as the viewer does: a fresh
// start, the fixture fonts, Size 100dpi, the page framed at one-inch margins.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/state.h"
#include "dvi/document.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace test_support {

template <typename Base = ::testing::Test>
class DocumentTest : public Base {
protected:
    void SetUp() override {
        start_fresh(host);
        use_fixture_fonts(FOLIOVUE_TEST_DATA);
        font_resolution = resolution_table[default_resolution_index];
    }
    void TearDown() override {
        close_document();
        platform::set_host(nullptr);
    }
    // After the canvas is made: the frame depends on the client size.
    void open(const std::string& path) {
        frame_page_at_one_inch_margins();
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        ASSERT_EQ(open_document(dvi_path), 0);
    }

    platform::HeadlessHost host;
};

}  // namespace test_support
