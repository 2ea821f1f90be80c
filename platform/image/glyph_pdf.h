// One PDF file of pages as they are drawn (cairo's PDF surface): each glyph
// raster a character of a Type 3 font, stored once per font, placed at its
// pixel so that the file prints exactly the pixels of the page; fills as
// rectangles in their colours; images as images at the drawing's resolution. The text the caller
// gives each glyph becomes the fonts' text map, so that the file can be searched and copied from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi.h"

namespace platform {

class GlyphPdf : public DrawingRecorder {
public:
    // Pages of `width_inches` x `height_inches`, drawn at `dpi`.
    GlyphPdf(const std::string& path, double width_inches, double height_inches, double dpi);
    ~GlyphPdf() override;
    GlyphPdf(const GlyphPdf&) = delete;
    GlyphPdf& operator=(const GlyphPdf&) = delete;

    // Drawing on a page begins with its first drawing call and ends here.
    void end_page();
    // False when the file could not be written.
    bool finish();

    void ink(int x, int y, int width, int height, const std::uint8_t* bits, std::size_t stride,
             int first_bit, std::uint32_t colour) override;
    void fill(int left, int top, int right, int bottom, std::uint32_t colour) override;
    void image(int x, int y, int width, int height, const std::uint8_t* rgb) override;
    void mean(const InkMeaning& meaning) override;
    void link(const LinkArea& link) override;
    void target(const std::string& name, double y) override;
    int outline_entry(int parent, const std::string& title, int page, double y, bool open) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
