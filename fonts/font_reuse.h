// Fonts carried over from one version of a document to the next: a reload
// offers the fonts shown so far, and each definition of the new version that
// names a font of the same name, size and checksum, wanted at the same
// resolution, takes that record with its directory and decoded glyphs instead
// of reading the PK file again.
#pragma once

#include "core/state.h"

struct font_entry;

// The fonts of `old_list` (newest first), loaded for `magnification` and
// `resolution`, become available.
void offer_fonts(HGLOBAL old_list, int32 magnification, int32 resolution);

// The offered record matching these, taken out of the offer, or 0.
HGLOBAL take_offered_font(const font_entry& wanted);

// The new version failed: the new records that were not taken from the offer
// are freed and the old list comes back as it was; returns its head.
HGLOBAL withdraw_offer(HGLOBAL new_list);

// The new version stands: the old records nobody took are freed.
void close_offer();

// Frees one font record with its glyph rasters; returns the next handle.
HGLOBAL free_font(HGLOBAL font);
