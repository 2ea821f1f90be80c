/*
 * Swaps a document for a newer version by moving the globals that describe it into one static
 * record, loading into the emptied globals, then either closing the old streams or copying the
 * record back. Refused or unreadable files return before anything is moved. Only one old version
 * can be held, so loads must not nest.
 */
#include "dvi/document_reload.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "core/messages.h"
#include "dvi/document.h"
#include "dvi/document_file.h"
#include "fonts/font_reuse.h"
#include "fonts/pk_copies.h"

namespace {

// Everything that makes up a loaded document.
struct loaded_document {
    stream file = nullptr;
    int32 num = 0, den = 0, mag = 0;
    double conv = 0.0;
    int16 page_count = 0;
    int32 page_table[max_pages] = {};
    HGLOBAL fonts = 0;
    open_font_slot open_files[std::size(open_font_files)];
    int16 open_file_count = 0;
};

loaded_document shown;  // the old version while the new one loads

void set_aside(loaded_document& d) {
    d.file = dvi_file;
    d.num = dvi_num;
    d.den = dvi_den;
    d.mag = dvi_mag;
    d.conv = conv;
    d.page_count = page_count;
    std::copy(std::begin(page_table), std::end(page_table), d.page_table);
    d.fonts = font_list;
    std::copy(std::begin(open_font_files), std::end(open_font_files), d.open_files);
    d.open_file_count = open_font_file_count;
    // The handles now belong to the record alone; clearing the globals keeps the load from closing
    // or freeing what the old version still needs.
    dvi_file = nullptr;
    font_list = current_font = raster_font = 0;
    pk_file = nullptr;
    for (open_font_slot& slot : open_font_files) slot = open_font_slot{};
    open_font_file_count = 0;
}

void bring_back(const loaded_document& d) {
    dvi_file = d.file;
    dvi_num = d.num;
    dvi_den = d.den;
    dvi_mag = d.mag;
    conv = d.conv;
    page_count = d.page_count;
    std::copy(std::begin(d.page_table), std::end(d.page_table), page_table);
    font_list = d.fonts;
    std::copy(std::begin(d.open_files), std::end(d.open_files), open_font_files);
    open_font_file_count = d.open_file_count;
    // These may still refer to the failed version's fonts and streams, so they are cleared rather
    // than restored.
    current_font = raster_font = 0;
    pk_file = nullptr;
}

void close_streams(loaded_document& d) {
    if (d.file != nullptr) std::fclose(d.file);
    d.file = nullptr;
    for (open_font_slot& slot : d.open_files) {
        if (slot.file != nullptr) std::fclose(slot.file);
        slot = open_font_slot{};
    }
}

}  // namespace

int16 load_new_version(const char* path, std::string& failure) {
    return load_read_version(path, read_document(path != nullptr ? path : ""), failure);
}

int16 load_read_version(const char* path, document_read read, std::string& failure) {
    const std::string path_copy = path != nullptr ? path : "";
    // Tested before the bytes, which are null here too: the other order would return 2 and lose
    // the reason.
    if (!read.refusal.empty()) {
        failure = read.refusal;
        return 1;
    }
    file_bytes bytes = std::move(read.bytes);
    if (!bytes) {
        failure = format_message("can't open [%s]", path_copy.c_str());
        return 2;
    }
    set_aside(shown);
    offer_fonts(shown.fonts, shown.mag, font_resolution);
    begin_pk_copy_set();

    captured_messages messages;
    loading_quietly = true;
    // A stop left over from earlier would otherwise make read_postamble give up silently.
    abort_loading = 0;
    const int16 result = load_document(path_copy.c_str(), std::move(bytes));
    loading_quietly = false;
    loading_fonts = 0;
    messages.stop();

    if (result == 0) {
        // The old version's streams go; the fonts taken over live on.
        close_streams(shown);
        close_offer();
        end_pk_copy_set(true);
        messages.replay_warnings();
        return 0;
    }
    failure = messages.first_error();
    // Works on the globals, so it must precede bring_back, or it would close the old version's
    // streams.
    close_document_files();
    const HGLOBAL old_fonts = withdraw_offer(font_list);
    bring_back(shown);
    // Replaces the handle bring_back has just set with the list withdraw_offer returned, which had
    // to be given the new version's font_list first.
    font_list = old_fonts;
    end_pk_copy_set(false);
    return 1;
}
