// Bit-block transfers. The glyph path (a monochrome bitmap onto a surface with
// "brush where the source has ink") reads the source a byte at a time and skips
// empty bytes; everything else goes through a general raster-operation evaluator.
#include <algorithm>
#include <bit>
#include <vector>

#include "platform/gdi/objects.h"

using namespace platform::gdi;

namespace {

// A transfer clipped to both canvases: `width` x `height` pixels from
// (source_x, source_y) to (x, y).
struct Area {
    int x = 0;
    int y = 0;
    int source_x = 0;
    int source_y = 0;
    int width = 0;
    int height = 0;
};

// Moves the start of one axis so that neither coordinate is negative and cuts the
// length at both canvases' ends. Returns false when nothing is left.
bool clip_axis(int& dest, int& source, int& length, int dest_limit, int source_limit) {
    const int shift = std::max(0, std::max(-dest, -source));
    dest += shift;
    source += shift;
    length -= shift;
    length = std::min(length, std::min(dest_limit - dest, source_limit - source));
    return length > 0;
}

bool clip_area(Area& area, const Canvas& dest, const Canvas* source) {
    const int source_width = source ? source->width() : dest.width();
    const int source_height = source ? source->height() : dest.height();
    if (!source) {
        // No source: only the destination limits the area.
        area.source_x = area.x;
        area.source_y = area.y;
    }
    return clip_axis(area.x, area.source_x, area.width, dest.width(), source_width) &&
           clip_axis(area.y, area.source_y, area.height, dest.height(), source_height);
}

// The raster operation's code is its third byte: bit (P << 2 | S << 1 | D) of it
// is the result for those inputs. Evaluated on all 32 bits at once.
std::uint32_t apply_rop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (int inputs = 0; inputs < 8; ++inputs) {
        if (!(code & (1u << inputs))) continue;
        const std::uint32_t term =
            ((inputs & 4) ? p : ~p) & ((inputs & 2) ? s : ~s) & ((inputs & 1) ? d : ~d);
        result |= term;
    }
    return result & 0x00FFFFFF;
}

// Ink (1 bits) of a monochrome bitmap painted in `pixel` onto a surface; 0 bits
// leave the surface alone. The first and last bytes of each row are masked to
// the clipped columns, so the inner loops need no bounds checks.
constexpr std::uint8_t full_byte = 0xFF;

struct InkBytes {
    int first = 0;  // source bytes first..last of each row
    int last = 0;
    std::uint8_t first_mask = 0;
    std::uint8_t last_mask = 0;
    int origin = 0;  // the surface column of bit 0 of source byte 0

    explicit InkBytes(const Area& area)
        : first(area.source_x / 8),
          last((area.source_x + area.width - 1) / 8),
          first_mask(static_cast<std::uint8_t>(0xFF >> (area.source_x % 8))),
          last_mask(static_cast<std::uint8_t>(0xFF << (7 - (area.source_x + area.width - 1) % 8))),
          origin(area.x - area.source_x) {}

    std::uint8_t at(const std::uint8_t* bits, int index) const {
        std::uint8_t byte = bits[index];
        if (index == first) byte &= first_mask;
        if (index == last) byte &= last_mask;
        return byte;
    }
};

const std::uint8_t* source_row(const MonoBitmap& source, const Area& area, int row) {
    return source.bits.data() + static_cast<std::size_t>(area.source_y + row) * source.stride;
}

void paint_ink_pixels(const MonoBitmap& source, platform::Surface& dest, const Area& area,
                      std::uint32_t pixel) {
    const InkBytes ink(area);
    std::uint32_t* out = dest.pixel_row(area.y, pixel);
    for (int row = 0; row < area.height; ++row, out += dest.width) {
        const std::uint8_t* bits = source_row(source, area, row);
        for (int index = ink.first; index <= ink.last; ++index) {
            const std::uint8_t byte = ink.at(bits, index);
            std::uint32_t* column = out + ink.origin + index * 8;
            if (byte == full_byte) {
                std::fill_n(column, 8, pixel);
                continue;
            }
            // Only the set bits are visited, leftmost first.
            for (unsigned bits_left = byte; bits_left != 0;) {
                const int bit = std::countl_zero(static_cast<std::uint8_t>(bits_left));
                column[bit] = pixel;
                bits_left &= ~(0x80u >> bit);
            }
        }
    }
}

// On a two-colour surface each source byte covers at most two surface bytes:
// set where the ink's colour is the 1 bit, cleared where it is the 0 bit. A
// masked-off end byte may land in the byte before or after the row, which
// the surface keeps for this and which is written back unchanged.
void paint_ink_bits(const MonoBitmap& source, platform::Surface& dest, const Area& area,
                    int colour_bit) {
    const InkBytes ink(area);
    for (int row = 0; row < area.height; ++row) {
        const std::uint8_t* bits = source_row(source, area, row);
        std::uint8_t* out = dest.bit_row(area.y + row);
        for (int index = ink.first; index <= ink.last; ++index) {
            const std::uint8_t byte = ink.at(bits, index);
            if (byte == 0) continue;
            const int column = ink.origin + index * 8;
            // Arithmetic shift: the byte before the row for a column of -7..-1.
            std::uint8_t* at = out + (column >> 3);
            const int shift = column & 7;
            const auto high = static_cast<std::uint8_t>(byte >> shift);
            const auto low = static_cast<std::uint8_t>(byte << (8 - shift));
            if (colour_bit) {
                at[0] |= high;
                at[1] |= low;
            } else {
                at[0] &= static_cast<std::uint8_t>(~high);
                at[1] &= static_cast<std::uint8_t>(~low);
            }
        }
    }
}

void paint_ink(const MonoBitmap& source, platform::Surface& dest, const Area& area,
               std::uint32_t pixel) {
    const int bit = dest.bit_for(pixel);
    if (bit >= 0 && dest.form() == platform::Surface::Form::two_colours) {
        paint_ink_bits(source, dest, area, bit);
        return;
    }
    paint_ink_pixels(source, dest, area, pixel);
}

void general_blit(Canvas& dest, const Canvas* source, const Area& area, std::uint8_t code,
                  std::uint32_t pattern) {
    // Read the source first: it may be the destination itself, overlapping.
    std::vector<std::uint32_t> copied;
    if (source) {
        copied.reserve(static_cast<std::size_t>(area.width) * area.height);
        for (int row = 0; row < area.height; ++row) {
            for (int column = 0; column < area.width; ++column) {
                copied.push_back(source->get(area.source_x + column, area.source_y + row));
            }
        }
    }
    std::size_t next = 0;
    for (int row = 0; row < area.height; ++row) {
        for (int column = 0; column < area.width; ++column) {
            const std::uint32_t s = source ? copied[next++] : 0;
            const int x = area.x + column;
            const int y = area.y + row;
            dest.put(x, y, apply_rop3(code, pattern, s, dest.get(x, y)));
        }
    }
}

platform::BlitObserver& blit_observer() {
    static platform::BlitObserver observer;
    return observer;
}

bool uses_source(std::uint8_t code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}

}  // namespace

BOOL BitBlt(HDC dest_handle, std::int16_t x, std::int16_t y, std::int16_t width,
            std::int16_t height, HDC source_handle, std::int16_t source_x, std::int16_t source_y,
            DWORD rop) {
    if (blit_observer()) blit_observer()(x, y, width, height);
    DeviceContext* dest_dc = find_dc(dest_handle);
    if (!dest_dc) return FALSE;
    Canvas dest(dest_dc);
    const auto code = static_cast<std::uint8_t>(rop >> 16);

    DeviceContext* source_dc = nullptr;
    if (uses_source(code)) {
        source_dc = find_dc(source_handle);
        if (!source_dc) return FALSE;
    }
    Canvas source(source_dc);
    if (!dest.valid() || (source_dc && !source.valid())) return TRUE;

    Area area{x, y, source_x, source_y, width, height};
    if (!clip_area(area, dest, source_dc ? &source : nullptr)) return TRUE;

    const std::uint32_t* brush = find_brush_pixel(dest_dc->brush);
    const std::uint32_t pattern = brush ? *brush : kWhite;
    if (rop == ROP_BRUSH_WHERE_SOURCE && dest.surface() && source.bitmap()) {
        const MonoBitmap& bitmap = *source.bitmap();
        if (platform::DrawingRecorder* recorder = dest.recorder()) {
            recorder->ink(area.x, area.y, area.width, area.height,
                          source_row(bitmap, area, 0) + area.source_x / 8,
                          static_cast<std::size_t>(bitmap.stride), area.source_x % 8, pattern);
        }
        paint_ink(bitmap, *dest.surface(), area, pattern);
    } else {
        general_blit(dest, source_dc ? &source : nullptr, area, code, pattern);
    }
    return TRUE;
}

void platform::set_blit_observer(BlitObserver observer) {
    blit_observer() = std::move(observer);
}
