// Page surfaces on paper, drawn at the paper's own resolution for the
// printer: a page of black ink as a one-bit image (ink black, paper white),
// a page of colours or figures in colour, or in grey when the printer is
// asked for grey.
#pragma once

#include <QImage>

#include "platform/gdi.h"

class QPagedPaintDevice;
class QPainter;

namespace platform {

// Every pixel that is not the window colour is ink.
QImage one_bit_image(const Surface& page);

// True when every pixel is the window colour or black.
bool is_black_and_white(const Surface& page);

// The page as the printer takes it: one bit per pixel for a black and white
// page, else its colours (in grey when `grey`).
QImage printed_image(const Surface& page, bool grey);

// Draws `page`, made at `dpi`, at the top left of the device's paper, scaled
// to the device's resolution.
void paint_page(QPainter& painter, QPagedPaintDevice& device, const Surface& page, double dpi,
                bool grey = false);

}  // namespace platform
