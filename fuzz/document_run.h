// One input's run over a document in a fresh viewer, shared by the DVI
// harnesses: a headless host, an 850 x 1000 client framed at one-inch
// margins, the fixture fonts and substitution file, and the Size the input's
// first byte picks. Afterwards the substitution file is closed and no memory
// block may be left behind.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/state.h"
#include "fuzz/fuzz_files.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace fuzz {

template <class Body>
void run_document_input(std::uint8_t size_byte, Body&& body) {
    static platform::HeadlessHost host;
    test_support::start_fresh(host);
    const std::size_t blocks_before = platform::live_blocks();
    {
        test_support::Canvas canvas(850, 1000);
        test_support::frame_page_at_one_inch_margins();
        resolution_index = static_cast<int16>(size_byte % resolution_count);
        font_resolution = resolution_table[resolution_index];
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        body();
    }
    if (subst_file != nullptr) {
        std::fclose(subst_file);
        subst_file = nullptr;
    }
    host.clear_log();
    require_no_blocks(platform::live_blocks(), blocks_before);
}

}  // namespace fuzz
