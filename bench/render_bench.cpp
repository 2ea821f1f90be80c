// Speed of the hot paths: decoding every glyph of a font, and interpreting a
// dense page with its glyphs already decoded (warm) or not yet (cold).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/font_records.h"
#include "fonts/glyphs.h"
#include "fonts/pk_directory.h"
#include "platform/gdi.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

// Times glyph decoding on its own and then as part of drawing a page. The first benchmark builds a
// single font_entry by hand and calls load_glyph for each code; the second opens a document and
// calls render_page. Both use free_rasters, with the timer paused, to return fonts to the
// undecoded state between iterations.
const std::string data_dir = FOLIOVUE_TEST_DATA;

// Walks the list through next until a zero handle. Zeroing raster marks the glyph as not decoded
// and keeps a second call from freeing it twice. The next handle is read while the entry is still
// locked.
void free_rasters(HGLOBAL font) {
    for (; font != 0;) {
        auto* entry = static_cast<font_entry*>(GlobalLock(font));
        for (char_entry& ce : entry->chars) {
            if (ce.raster) GlobalFree(ce.raster);
            ce.raster = 0;
        }
        HGLOBAL next = entry->next;
        GlobalUnlock(font);
        font = next;
    }
}

void start_viewer(platform::HeadlessHost& host) {
    test_support::start_fresh(host);
    test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
}

// Arguments: the PK directory (100 or 300).
void BM_DecodeEveryGlyph(benchmark::State& state) {
    platform::HeadlessHost host;
    start_viewer(host);
    std::string path = data_dir + "/fixtures/pk/" + std::to_string(state.range(0)) + "/cmr10.pk";
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(font_entry));
    auto* font = new (GlobalLock(handle)) font_entry();
    font->checksum = 1274110073;
    GlobalUnlock(handle);
    // load_glyph takes only a character code, so the font and the open file reach it through these
    // globals, which must be set before the directory is read.
    current_font = raster_font = handle;
    pk_file = std::fopen(path.c_str(), "rb");
    if (pk_file == nullptr || read_pk_directory() != 0) {
        state.SkipWithError("cannot read the font");
        return;
    }
    // The codes the font has (128 of cmr10's 256 records).
    int64_t described = 0;
    for (const char_entry& ce : static_cast<font_entry*>(GlobalLock(handle))->chars)
        described += ce.width != 0 ? 1 : 0;
    GlobalUnlock(handle);
    int64_t glyphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        free_rasters(handle);
        state.ResumeTiming();
        for (int c = 0; c < chars_per_font; ++c) load_glyph(static_cast<uint8>(c));
        // Counts glyphs the font has, not calls: with 128 of 256 codes described, ten iterations
        // report 1280 items.
        glyphs += described;
    }
    state.SetItemsProcessed(glyphs);
    // The rasters go first, since their handles are stored in the entry that is freed next.
    free_rasters(handle);
    GlobalFree(handle);
    std::fclose(pk_file);
    pk_file = nullptr;
    current_font = raster_font = 0;
    platform::set_host(nullptr);
}
BENCHMARK(BM_DecodeEveryGlyph)->Arg(100)->Arg(300);

// Arguments: Size menu index (10 = 100dpi, 17 = 300dpi), warm (1) or cold (0).
void BM_RenderDensePage(benchmark::State& state) {
    platform::HeadlessHost host;
    start_viewer(host);
    resolution_index = static_cast<int16>(state.range(0));
    // Derived from resolution_index, so the two must change together, and before the document is
    // opened.
    font_resolution = resolution_table[resolution_index];
    bool warm = state.range(1) != 0;

    test_support::Canvas canvas(800, 1100);
    test_support::frame_page_at_one_inch_margins();

    // Page 2 of basic: four paragraphs, matrices and rules.
    std::snprintf(dvi_path, sizeof dvi_path, "%s/fixtures/dvi/basic.dvi", data_dir.c_str());
    if (open_document(dvi_path) != 0) {
        state.SkipWithError("cannot open the document");
        return;
    }
    const int16 page = 1;
    // This untimed drawing decodes the page's glyphs, so the warm loop measures interpretation and
    // drawing alone.
    if (warm) render_page(page);
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            // Drops the rasters of all fonts in the list but keeps the document open, so a cold
            // iteration adds decoding and not the cost of opening.
            free_rasters(font_list);
            state.ResumeTiming();
        }
        if (render_page(page) != 0) state.SkipWithError("page failed");
    }
    close_document();
    platform::set_host(nullptr);
}
BENCHMARK(BM_RenderDensePage)
    ->ArgNames({"size", "warm"})
    ->Args({10, 1})
    ->Args({10, 0})
    ->Args({17, 1})
    ->Args({17, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
