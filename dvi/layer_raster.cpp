/*
 * Turns one page's PostScript program into cropped pixels plus the coordinate data its run
 * reports. The raster and the messages come from the same run, and the raster is used only when
 * the messages yield a base space that passes the upright check. Callers get a non-null result
 * either way and must test `drawn` before using the rest.
 */
#include "dvi/layer_raster.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dvi/ghostscript.h"

namespace {

// Messages beyond this are a document's own output, not probes worth reading.
constexpr std::size_t most_message_bytes = 16u << 20;
// The page's space is the paper's pixels, upright: anything else is not the
// space dvips's bop makes.
constexpr double space_tolerance = 1e-6;

// The offsets tx and ty are not tested here, since draw_layer passes them on as the space's
// origin.
bool upright_pixels(const ps_matrix& m) {
    return std::fabs(m.a - 1) < space_tolerance && std::fabs(m.d - 1) < space_tolerance &&
           std::fabs(m.b) < space_tolerance && std::fabs(m.c) < space_tolerance;
}

bool is_white(const std::uint8_t* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// The raster cut to the box around its ink.
void keep_ink(const rgb_raster& r, layer_raster& out) {
    // The box starts inside out, so the first inked pixel sets all four edges and right stays -1
    // on a blank page.
    int left = r.width, right = -1, top = r.height, bottom = -1;
    for (int y = 0; y < r.height; ++y) {
        const std::uint8_t* row = r.rgb.data() + static_cast<std::size_t>(y) * r.width * 3;
        for (int x = 0; x < r.width; ++x)
            if (!is_white(row + static_cast<std::size_t>(x) * 3)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    // An all-white page keeps the zero-sized box and empty rgb, yet still counts as drawn.
    if (right < 0) return;
    out.left = left, out.top = top;
    // Both edges are inclusive: ink in columns 10 to 14 gives a width of 5.
    out.width = right - left + 1, out.height = bottom - top + 1;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* from =
            r.rgb.data() + (static_cast<std::size_t>(top + y) * r.width + left) * 3;
        std::copy(from, from + static_cast<std::size_t>(out.width) * 3,
                  out.rgb.begin() + static_cast<long>(static_cast<std::size_t>(y) * out.width * 3));
    }
}

}  // namespace

std::shared_ptr<const layer_raster> draw_layer(const layer_request& request, std::stop_token stop) {
    auto out = std::make_shared<layer_raster>();
    std::string messages;
    ghostscript_options options;
    options.dots_per_inch = request.program.dots_per_inch;
    options.anti_aliased = request.anti_aliased;
    options.messages = &messages;
    options.most_message_bytes = most_message_bytes;
    options.program_from_file = true;
    options.setting = &request.setting;
    options.stop = std::move(stop);
    const std::optional<rgb_raster> raster =
        run_ghostscript(postscript_of(request.program), request.width, request.height,
                        request.time_limit_ms, options);
    if (!raster) return out;
    // Calling back() on an empty list is undefined, so a page without specials passes 0.
    const std::uint32_t specials =
        request.program.specials.empty() ? 0 : request.program.specials.back().special;
    layer_answers answers = read_layer_answers(messages, specials);
    if (!answers.has_base || !upright_pixels(answers.base)) return out;
    // Set only after both early returns, so a rejected run leaves every field at its default.
    out->drawn = true;
    out->space_x = std::llround(answers.base.tx);
    out->space_y = std::llround(answers.base.ty);
    out->after = std::move(answers.after);
    keep_ink(*raster, *out);
    return out;
}
