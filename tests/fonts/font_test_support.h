// Helpers for the font tests: byte builders for PK files and font
// definitions, temporary files, and a fixture that starts from a fresh viewer
// state with the headless host and cleans up every stream and block.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "fonts/font_records.h"
#include "fonts/pk_format.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "support/bytes.h"
#include "support/files.h"

namespace font_test {

using test_support::Bytes;

// A PK file's preamble with the given checksum and hppp.
inline Bytes pk_preamble(std::uint32_t checksum = 0, std::uint32_t hppp = 91108,
                         const std::string& comment = "test") {
    Bytes b;
    b.u8(pk_op::pre).u8(pk_op::id).u8(static_cast<int>(comment.size())).text(comment);
    b.be(10485760, 4).be(checksum, 4).be(hppp, 4).be(hppp, 4);
    return b;
}

// Header fields of one character packet; raster bytes are left to `raster`.
struct Packet {
    enum Form { short_form, extended_short, long_form } form = short_form;
    std::uint32_t code = 0;
    std::uint32_t tfm = 0;
    std::int32_t escapement = 0;  // dm (short forms) or dx (long form)
    std::uint32_t w = 0, h = 0;
    std::int32_t hoff = 0, voff = 0;
    int raster = 0;            // bytes of raster data after the header
    std::int64_t length = -1;  // pl; -1 computes it from the fields
};

// Appends a packet; the flag's high bits are zero (dyn_f 0).
inline void add_packet(Bytes& b, const Packet& p) {
    int header_after_cc = 0;
    switch (p.form) {
        case Packet::short_form:
            header_after_cc = 3 + 1 + 4;
            break;
        case Packet::extended_short:
            header_after_cc = 3 + 2 + 8;
            break;
        case Packet::long_form:
            header_after_cc = 4 + 8 + 16;
            break;
    }
    const std::uint32_t pl = p.length >= 0 ? static_cast<std::uint32_t>(p.length)
                                           : static_cast<std::uint32_t>(header_after_cc + p.raster);
    switch (p.form) {
        case Packet::short_form:
            b.u8(static_cast<int>((pl >> 8) & 3)).u8(static_cast<int>(pl & 0xFF)).u8(p.code);
            b.be(p.tfm, 3).u8(p.escapement).u8(p.w).u8(p.h).u8(p.hoff).u8(p.voff);
            break;
        case Packet::extended_short:
            b.u8(static_cast<int>(4 | ((pl >> 16) & 3))).be(pl & 0xFFFF, 2).u8(p.code);
            b.be(p.tfm, 3).be(p.escapement, 2).be(p.w, 2).be(p.h, 2);
            b.be(static_cast<std::uint32_t>(p.hoff), 2).be(static_cast<std::uint32_t>(p.voff), 2);
            break;
        case Packet::long_form:
            b.u8(7).be(pl, 4).be(p.code, 4).be(p.tfm, 4);
            b.be(static_cast<std::uint32_t>(p.escapement), 4).be(0, 4).be(p.w, 4).be(p.h, 4);
            b.be(static_cast<std::uint32_t>(p.hoff), 4).be(static_cast<std::uint32_t>(p.voff), 4);
            break;
    }
    b.repeat(0, p.raster);
}

using test_support::TempDir;

inline std::string fixture_pk_root() {
    return std::string(FOLIOVUE_TEST_DATA) + "/fixtures/pk/";
}

// Reads back what a font record holds, locking it only for the copy.
inline font_entry read_font(HGLOBAL handle) {
    font_entry copy{};
    if (font_entry* f = lock_font(handle)) {
        copy = *f;
        GlobalUnlock(handle);
    }
    return copy;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_viewer_state();
        platform::reset_user_state();
        platform::set_host(&host);
        platform::set_allocation_limit(-1);
    }
    void TearDown() override {
        for (int position = 1; position <= max_table_position; ++position) {
            if (open_font_files[position].file != nullptr) {
                if (open_font_files[position].file == pk_file) pk_file = nullptr;
                std::fclose(open_font_files[position].file);
            }
        }
        if (pk_file != nullptr) std::fclose(pk_file);
        if (subst_file != nullptr) std::fclose(subst_file);
        if (dvi_file != nullptr) std::fclose(dvi_file);
        for (HGLOBAL handle = font_list; handle != 0;) {
            HGLOBAL next = read_font(handle).next;
            GlobalFree(handle);
            handle = next;
        }
        platform::set_allocation_limit(-1);
        reset_viewer_state();
        platform::set_host(nullptr);
    }

    // A font record linked into font_list, made current, wanting `resolution`.
    HGLOBAL add_font(const std::string& name, int32 resolution, int area_length = 0) {
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(font_entry));
        font_entry* f = lock_font(handle);
        f->next = font_list;
        f->resolution = resolution;
        f->area_length = static_cast<uint8>(area_length);
        f->name_length = static_cast<uint8>(name.size() - static_cast<std::size_t>(area_length));
        std::snprintf(f->font_name, sizeof f->font_name, "%s", name.c_str());
        clear_chars(f);
        GlobalUnlock(handle);
        font_list = current_font = handle;
        return handle;
    }

    // Texts of the boxes shown so far with the given caption.
    std::vector<std::string> box_texts(const std::string& caption) const {
        std::vector<std::string> texts;
        for (const auto& box : host.boxes()) {
            if (box.caption == caption) texts.push_back(box.text);
        }
        return texts;
    }
    std::vector<std::string> warnings() const { return box_texts("Foliovue Warning"); }
    std::vector<std::string> errors() const { return box_texts("Foliovue Error"); }
    std::vector<std::string> reports() const { return box_texts("Foliovue"); }

    static constexpr int max_table_position = 2;
    platform::HeadlessHost host;
};

inline std::string warning_text(const std::string& text) {
    return text + "\nIgnore further warnings?";
}

}  // namespace font_test
