// One PDF file of page images: each page one 1-bit image (ink black, paper
// white; ink is every pixel not the window colour) at the top left of its
// paper, so that the file prints exactly what the window draws. Written
// directly, the images deflated with zlib.
#pragma once

#include <memory>
#include <string>

#include "platform/gdi.h"

namespace platform {

class PdfWriter {
public:
    // Pages of `width_inches` x `height_inches`, their images made at `dpi`.
    PdfWriter(const std::string& path, double width_inches, double height_inches, double dpi);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    bool add_page(const Surface& page);
    // False when the file could not be written.
    bool finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
