// One page's PostScript layer drawn: Ghostscript run on the page's program
// (postscript_program.h), its raster cut to the ink, and the transformations
// its probes answered. Touches no state of the viewer, so that it can run on
// any thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stop_token>
#include <vector>

#include "dvi/ghostscript.h"
#include "dvi/postscript_answers.h"
#include "dvi/postscript_program.h"

struct layer_request {
    page_program program;
    int width = 0, height = 0;  // the paper in pixels
    bool anti_aliased = false;
    int time_limit_ms = 0;
    // Taken on the window's thread, so that a run elsewhere reads no environment.
    ghostscript_setting setting = ghostscript_setting_now();
};

struct layer_raster {
    bool drawn = false;  // false: Ghostscript failed, or answered no page space
    // The ink's box in the paper's pixels (the rest is white), and its pixels.
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // Where the page's space puts its origin (the paper's corner) in the
    // raster: whole pixels, as dvips's bop rounds them.
    long long space_x = 0, space_y = 0;
    std::map<std::uint32_t, ps_matrix> after;  // see layer_answers
};

// A run asked to stop ends at once, undrawn.
std::shared_ptr<const layer_raster> draw_layer(const layer_request& request,
                                               std::stop_token stop = {});
