// Opening a DVI file: the preamble check, the postamble found from the end of
// the file, the fonts it defines, the conversion factor and the page table
// built from the back-pointers; and closing the document again.
#include "dvi/document.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/byte_input.h"
#include "core/dvi_opcodes.h"
#include "core/memory_stream.h"
#include "core/messages.h"
#include "core/names.h"
#include "dvi/document_file.h"
#include "dvi/font_lookahead.h"
#include "dvi/special_table.h"
#include "fonts/font_definition.h"
#include "fonts/font_files.h"
#include "fonts/font_making.h"
#include "fonts/font_records.h"
#include "fonts/font_reuse.h"
#include "fonts/pk_copies.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

using namespace dvi_op;

// 502 / 1270000: the DVI unit num / den is in tenths of a micrometre.
constexpr double unit_scale = 0.0003952755905511811;

inline int read_byte() {
    return static_cast<uint8>(get_unsigned(dvi_file, 1));
}

// The file name is what follows the last separator (the whole path when there
// is none, nothing when the path ends in one).
const char* file_name_part(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void set_cursor(WORD id, BOOL show) {
    SetCursor(LoadCursor(0, id));
    ShowCursor(show);
}

}  // namespace

bool loading_quietly = false;

void set_document_title(const char* path, const char* note) {
    std::snprintf(message_text, sizeof message_text, "%s - %s%s", program_title,
                  file_name_part(path), note);
    SetWindowText(main_window, message_text);
}

int16 load_document(const char* path, file_bytes bytes) {
    current_font = 0;
    font_list = 0;
    raster_font = 0;
    pk_file = nullptr;
    open_font_file_count = 0;

    // The whole file is read now and every page drawn from this copy: TeX may
    // rewrite the file at any time while the document is shown.
    dvi_file = open_memory_stream(std::move(bytes));
    report_open(dvi_file, path, "rb");
    if (dvi_file == nullptr) {
        show_error(format_message("can't open [%s]", path));
        return 1;
    }
    if (read_byte() != pre) {
        show_error(" PRE doesn't occur first--are you sure this is a DVI file?");
        return 1;
    }
    if (get_signed(dvi_file, 1) != dvi_id) {
        show_error("File is not expected DVI format");
        return 1;
    }
    for (open_font_slot& slot : open_font_files) slot.file = nullptr;
    if (read_postamble() != 0) return 1;
    collect_page_specials();
    set_document_title(path, "");
    return 0;
}

int16 open_document(const char* path) {
    abort_loading = 0;
    set_cursor(IDC_WAIT, TRUE);
    // Our own copy, as long as the caller's path: the caller may change its
    // buffer while fonts load (the window procedure runs then).
    const std::string path_copy = path != nullptr ? path : "";
    bool cancelled = false;
    document_read read = read_document_answering(path_copy, &cancelled);
    int16 result = 1;
    if (cancelled) {
        // File Close: no message.
    } else if (!read.refusal.empty()) {
        show_error(read.refusal.c_str());
    } else {
        result = load_document(path_copy.c_str(), std::move(read.bytes));
    }
    set_cursor(IDC_ARROW, FALSE);
    return result;
}

int16 find_postamble() {
    std::fseek(dvi_file, 0, SEEK_END);
    const long length = std::ftell(dvi_file);
    // The last four bytes are never looked at; q takes the four before the 2.
    // The bytes are examined backwards a block at a time: one seek per byte
    // would make a long run of filler take minutes.
    constexpr long block_size = 4096;
    unsigned char block[block_size];
    long offset = length - 5;
    int byte = trailer_filler;
    while (offset >= 0 && byte == trailer_filler) {
        const long start = offset >= block_size ? offset - block_size + 1 : 0;
        std::fseek(dvi_file, start, SEEK_SET);
        const std::size_t got =
            std::fread(block, 1, static_cast<std::size_t>(offset - start + 1), dvi_file);
        for (; offset >= start; --offset) {
            byte = static_cast<std::size_t>(offset - start) < got ? block[offset - start] : 255;
            if (byte != trailer_filler) break;
        }
    }
    if (byte != dvi_id || offset < 4) {
        show_error("Bad end of DVI file");
        return 1;
    }
    std::fseek(dvi_file, offset - 4, SEEK_SET);
    uint32 q = static_cast<uint32>(get_unsigned(dvi_file, 4));
    std::fseek(dvi_file, static_cast<long>(q), SEEK_SET);
    return 0;
}

int16 read_postamble() {
    if (find_postamble() != 0) return 1;
    if (read_byte() != post) {
        show_error(" POST missing at head of postamble");
        return 1;
    }
    int32 last_bop = get_unsigned(dvi_file, 4);
    dvi_num = get_unsigned(dvi_file, 4);
    dvi_den = get_unsigned(dvi_file, 4);
    dvi_mag = get_unsigned(dvi_file, 4);
    double ratio = find_magnification(dvi_mag);
    // A zero unit denominator gives no usable scale.
    if (dvi_den == 0) {
        show_error("File is not expected DVI format");
        return 1;
    }
    conv = ((static_cast<uint32>(dvi_num) / static_cast<double>(dvi_den)) *
            (static_cast<double>(font_resolution) / reference_resolution)) *
           ratio * unit_scale;
    get_unsigned(dvi_file, 4);  // l
    get_unsigned(dvi_file, 4);  // u
    if (get_unsigned(dvi_file, 2) >= 60) {
        show_error(".dvi file too complicated");
        return 1;
    }
    get_unsigned(dvi_file, 2);  // t

    loading_fonts = 1;
    while_fonts_are_made = show_font_making_progress;
    if (make_wanted_fonts([] { platform::pump_pending(main_window, accelerators); }) != 0) {
        loading_fonts = 0;
        return 1;
    }
    for (;;) {
        int opcode = read_byte();
        if (opcode < fnt_def1 || opcode > fnt_def4) {
            loading_fonts = 0;
            if (opcode == post_post) return getpgtab(last_bop);
            show_error(" POST_POST missing after fontdefs");
            return 1;
        }
        // The window procedure runs between font definitions (File Close sets
        // abort_loading there); a quit is kept for the program's own loop.
        if (!loading_quietly) platform::pump_pending(main_window, accelerators);
        if (abort_loading) {
            loading_fonts = 0;
            return 1;
        }
        int32 k = get_unsigned(dvi_file, static_cast<uint8>(opcode - 242));
        if (define_font(k) != 0) {
            loading_fonts = 0;
            return 1;
        }
    }
}

int16 getpgtab(int32 last_bop) {
    int32 p = last_bop;
    int i = 0;
    while (p != -1 && i < max_pages) {
        page_table[max_pages - 1 - i] = p;
        // A pointer outside the file cannot lead to a bop either.
        if (p < 0 || std::fseek(dvi_file, p, SEEK_SET) != 0 || read_byte() != bop) {
            show_error("getpgtab():  Invalid BOP (beginning-of-page) back chain");
            return 1;
        }
        for (int count = 0; count < 10; ++count) get_unsigned(dvi_file, 4);
        ++i;
        p = get_signed(dvi_file, 4);
    }
    page_count = static_cast<int16>(i);
    if (i >= max_pages) {
        show_error("Too many pages in dvi file");
        return 1;
    }
    for (int j = 0; j < page_count; ++j) page_table[j] = page_table[max_pages - page_count + j];
    return 0;
}

void close_document_files() {
    if (dvi_file != nullptr) {
        std::fclose(dvi_file);
        dvi_file = nullptr;
    }
    for (int slot = 1; slot <= open_font_file_count && slot <= max_open_font_files; ++slot) {
        if (open_font_files[slot].file != nullptr) {
            std::fclose(open_font_files[slot].file);
            open_font_files[slot].file = nullptr;
        }
    }
}

void close_document() {
    // Fonts still being made for this document are not needed any more.
    abort_font_making();
    SetWindowText(main_window, program_title);
    close_document_files();
    for (HGLOBAL font = font_list; font != 0;) font = free_font(font);
    forget_pk_copies();
    font_list = 0;
    current_font = 0;
    document_open = 0;
    forget_page_specials();
    // The streams these named are closed now.
    raster_font = 0;
    pk_file = nullptr;
}
