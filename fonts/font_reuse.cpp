#include "fonts/font_reuse.h"

#include <cstring>
#include <vector>

#include "fonts/font_records.h"
#include "fonts/pk_copies.h"
#include "fonts/virtual_fonts.h"
#include "platform/kernel.h"

namespace {

// What a reused record had, so that a failed reload can give it back.
struct offered_font {
    HGLOBAL handle = 0;
    bool taken = false;
    stream file = nullptr;
    int32 font_number = 0;
};

std::vector<offered_font> offer;  // in the old list's order
int32 offered_magnification = 0;
int32 offered_resolution = 0;

bool same_font(const font_entry& a, const font_entry& b) {
    return a.checksum == b.checksum && a.scaled_size == b.scaled_size &&
           a.design_size == b.design_size && a.area_length == b.area_length &&
           a.name_length == b.name_length && std::strcmp(a.font_name, b.font_name) == 0;
}

bool taken(HGLOBAL handle) {
    for (const offered_font& f : offer)
        if (f.handle == handle) return f.taken;
    return false;
}

}  // namespace

HGLOBAL free_font(HGLOBAL font) {
    font_entry* entry = lock_font(font);
    if (entry == nullptr) return 0;
    for (char_entry& ce : entry->chars) {
        if (ce.raster != 0) GlobalFree(ce.raster);
        ce.raster = 0;
    }
    release_virtual_font(entry);
    const HGLOBAL next = entry->next;
    GlobalUnlock(font);
    GlobalFree(font);
    return next;
}

void offer_fonts(HGLOBAL old_list, int32 magnification, int32 resolution) {
    offer.clear();
    offered_magnification = magnification;
    offered_resolution = resolution;
    for (HGLOBAL handle = old_list; handle != 0;) {
        font_entry* font = lock_font(handle);
        if (font == nullptr) break;
        offer.push_back({handle, false, font->file, font->font_number});
        const HGLOBAL next = font->next;
        GlobalUnlock(handle);
        handle = next;
    }
}

HGLOBAL take_offered_font(const font_entry& wanted) {
    // Another magnification or Size means other pixels for every glyph.
    if (offered_magnification != dvi_mag || offered_resolution != font_resolution) return 0;
    for (offered_font& f : offer) {
        if (f.taken) continue;
        font_entry* font = lock_font(f.handle);
        if (font == nullptr) continue;
        // A virtual font is loaded again: its packets name the records of its
        // own fonts, which are not carried over.
        const bool match = font->virtual_chars == nullptr && same_font(*font, wanted);
        if (match) {
            f.taken = true;
            // Its stream belonged to the old table of open files.
            font->file = nullptr;
            keep_pk_copy(font->font_file_name);
        }
        GlobalUnlock(f.handle);
        if (match) return f.handle;
    }
    return 0;
}

HGLOBAL withdraw_offer(HGLOBAL new_list) {
    for (HGLOBAL handle = new_list; handle != 0;) {
        if (taken(handle)) {
            font_entry* font = lock_font(handle);
            if (font == nullptr) break;
            const HGLOBAL next = font->next;
            GlobalUnlock(handle);
            handle = next;
        } else {
            handle = free_font(handle);
        }
    }
    // Relink the old list in its order, with what each record had.
    HGLOBAL next = 0;
    for (auto it = offer.rbegin(); it != offer.rend(); ++it) {
        if (font_entry* font = lock_font(it->handle)) {
            font->next = next;
            font->file = it->file;
            font->font_number = it->font_number;
            GlobalUnlock(it->handle);
        }
        next = it->handle;
    }
    offer.clear();
    return next;
}

void close_offer() {
    for (const offered_font& f : offer)
        if (!f.taken) free_font(f.handle);
    offer.clear();
}
