// Page surfaces on paper: as one-bit images (ink black, paper white) drawn
// at the paper's own resolution, for the printer and for PDF files.
#pragma once

#include <QImage>

#include "platform/gdi.h"

class QPagedPaintDevice;
class QPainter;

namespace platform {

// Every pixel that is not the window colour is ink.
QImage one_bit_image(const Surface& page);

// Draws `page`, made at `dpi`, at the top left of the device's paper, scaled
// to the device's resolution.
void paint_page(QPainter& painter, QPagedPaintDevice& device, const Surface& page, double dpi);

}  // namespace platform
