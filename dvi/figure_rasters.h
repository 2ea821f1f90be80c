// The rasters of EPS figures as Ghostscript draws them: made on a worker
// thread while the window paints (the page is shown without the figure
// meanwhile, and painted again once it is there), or at once for a page
// drawn for a file, a printer or a test; kept for repaints at the same size.
// A figure that fails or runs past its time is remembered as failed for its
// file, modification time and headers, at every size: it is not run again.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dvi/ghostscript.h"

// A block of pixels in the window's client coordinates.
struct pixel_box {
    long long left = 0, top = 0, width = 0, height = 0;
    long long right() const { return left + width; }
    long long bottom() const { return top + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    pixel_box intersection(const pixel_box& o) const {
        const long long l = std::max(left, o.left), t = std::max(top, o.top);
        return {l, t, std::min(right(), o.right()) - l, std::min(bottom(), o.bottom()) - t};
    }
};

// The part `part` (relative to its top left corner) of a figure whose
// bounding box (in big points) is scaled to `whole` pixels; `sheet` is the
// paper, relative to the same corner, for find_painted_part.
struct figure_raster_request {
    std::string path;
    struct stat file {};  // as found: its size and modification time
    double llx = 0, lly = 0, urx = 0, ury = 0;
    pixel_box whole, part, sheet;
    std::vector<std::string> header_names;  // the document's header= specials
    // Their files, looked up on the window's thread only when the raster is made.
    std::function<std::vector<std::string>()> header_paths;
};

enum class figure_raster_state { ready, pending, failed };

struct figure_raster {
    figure_raster_state state = figure_raster_state::failed;
    const rgb_raster* raster = nullptr;  // when ready, until the next call
};

figure_raster find_figure_raster(const figure_raster_request& request);

// The part of the sheet that an unclipped figure is drawn on: its box, and
// beyond each side as far as it paints (Ghostscript's bbox device finds it),
// with a pixel to spare there for anti-aliased edges. Made and kept as the
// rasters are.
struct figure_painted_part {
    figure_raster_state state = figure_raster_state::failed;
    pixel_box part;  // when ready
};

figure_painted_part find_painted_part(const figure_raster_request& request);

// While set, a raster not yet made is made on a worker thread, and this is
// called on the window's thread once it is there or has failed (the window's
// paint sets it, to be painted again). Null: a raster is made at once.
extern void (*when_figure_made)();

// The jobs of figures not yet made are stopped (the document has closed).
void cancel_figure_jobs();
