// The text behind a font's character codes: which encoding a TeX font uses,
// known from its name, and the Unicode text of each code in that encoding.
#pragma once

#include <cstdint>

enum class font_encoding : std::uint8_t {
    unknown,
    ot1,             // Computer Modern text fonts (cmr, cmbx, cmsl, ...)
    ot1_italic,      // the same, with a pound sign for the dollar (cmti, ...)
    ot1_typewriter,  // cmtt and its kin: ASCII where the text fonts have ligatures
    oml,             // math italic (cmmi)
    oms,             // math symbols (cmsy)
    omx,             // math extension (cmex)
    t1,              // Cork, the ec fonts
    ts1,             // text companion, the tc fonts
};

// The encoding of the TeX font `name` (without area or extension).
font_encoding encoding_of_font(const char* name);

// The UTF-8 text of code `code` in `encoding`: letters for a ligature, "" for a
// code that stands for no text (a compound word mark), nullptr when the code
// is not known (unknown fonts and unused codes).
const char* text_of_code(font_encoding encoding, std::uint32_t code);

// The Unicode combining mark for a spacing accent that TeX builds accented
// letters with (grave, acute, circumflex, ...); 0 for any other text.
char32_t combining_mark_of(const char* text);
