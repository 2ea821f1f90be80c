// Unicode text of the TeX font encodings, and which fonts use which: the
// Computer Modern text, math italic, symbol and extension fonts, and the Cork
// (ec) and text companion (tc) encodings of today's LaTeX fonts.
#include "fonts/encodings.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// One UTF-8 text per code; nullptr where the encoding has no character.
// clang-format off
constexpr const char* ot1_text[128] = {
    "\xce\x93", "\xce\x94", "\xce\x98", "\xce\x9b", "\xce\x9e", "\xce\xa0", "\xce\xa3", "\xce\xa5",  // 00
    "\xce\xa6", "\xce\xa8", "\xce\xa9", "ff", "fi", "fl", "ffi", "ffl",  // 08
    "\xc4\xb1", "\xc8\xb7", "`", "\xc2\xb4", "\xcb\x87", "\xcb\x98", "\xc2\xaf", "\xcb\x9a",  // 10
    "\xc2\xb8", "\xc3\x9f", "\xc3\xa6", "\xc5\x93", "\xc3\xb8", "\xc3\x86", "\xc5\x92", "\xc3\x98",  // 18
    "", "!", "\xe2\x80\x9d", "#", "$", "%", "&", "\xe2\x80\x99",  // 20
    "(", ")", "*", "+", ",", "-", ".", "/",  // 28
    "0", "1", "2", "3", "4", "5", "6", "7",  // 30
    "8", "9", ":", ";", "\xc2\xa1", "=", "\xc2\xbf", "?",  // 38
    "@", "A", "B", "C", "D", "E", "F", "G",  // 40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 50
    "X", "Y", "Z", "[", "\xe2\x80\x9c", "]", "\xcb\x86", "\xcb\x99",  // 58
    "\xe2\x80\x98", "a", "b", "c", "d", "e", "f", "g",  // 60
    "h", "i", "j", "k", "l", "m", "n", "o",  // 68
    "p", "q", "r", "s", "t", "u", "v", "w",  // 70
    "x", "y", "z", "\xe2\x80\x93", "\xe2\x80\x94", "\xcb\x9d", "\xcb\x9c", "\xc2\xa8",  // 78
};

// Text here is plain: the italic letters come out as ordinary ASCII, and the old-style digits at
// 0x30 to 0x39 as "0" to "9". Variant letter shapes stay apart, so 0x0F is U+03F5 and 0x22 is
// U+03B5, as 0x1E is U+03D5 and 0x27 is U+03C6. The last two codes are already combining
// characters (U+20D7 and U+0311), not spacing accents, so combining_mark_of gives 0 for them.
constexpr const char* oml_text[128] = {
    "\xce\x93", "\xce\x94", "\xce\x98", "\xce\x9b", "\xce\x9e", "\xce\xa0", "\xce\xa3", "\xce\xa5",  // 00
    "\xce\xa6", "\xce\xa8", "\xce\xa9", "\xce\xb1", "\xce\xb2", "\xce\xb3", "\xce\xb4", "\xcf\xb5",  // 08
    "\xce\xb6", "\xce\xb7", "\xce\xb8", "\xce\xb9", "\xce\xba", "\xce\xbb", "\xce\xbc", "\xce\xbd",  // 10
    "\xce\xbe", "\xcf\x80", "\xcf\x81", "\xcf\x83", "\xcf\x84", "\xcf\x85", "\xcf\x95", "\xcf\x87",  // 18
    "\xcf\x88", "\xcf\x89", "\xce\xb5", "\xcf\x91", "\xcf\x96", "\xcf\xb1", "\xcf\x82", "\xcf\x86",  // 20
    "\xe2\x86\xbc", "\xe2\x86\xbd", "\xe2\x87\x80", "\xe2\x87\x81", "\xe2\x8a\x82", "\xe2\x8a\x83", "\xe2\x96\xb9", "\xe2\x97\x83",  // 28
    "0", "1", "2", "3", "4", "5", "6", "7",  // 30
    "8", "9", ".", ",", "<", "/", ">", "\xe2\x8b\x86",  // 38
    "\xe2\x88\x82", "A", "B", "C", "D", "E", "F", "G",  // 40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 50
    "X", "Y", "Z", "\xe2\x99\xad", "\xe2\x99\xae", "\xe2\x99\xaf", "\xe2\x8c\xa3", "\xe2\x8c\xa2",  // 58
    "\xe2\x84\x93", "a", "b", "c", "d", "e", "f", "g",  // 60
    "h", "i", "j", "k", "l", "m", "n", "o",  // 68
    "p", "q", "r", "s", "t", "u", "v", "w",  // 70
    "x", "y", "z", "\xc4\xb1", "\xc8\xb7", "\xe2\x84\x98", "\xe2\x83\x97", "\xcc\x91",  // 78
};

// Code 0x36 is the slash TeX lays over a relation to negate it, held as the combining U+0338. Code
// 0x37 is "" and not nullptr: the code is known but adds no text of its own. The calligraphic
// capitals at 0x41 to 0x5A are given as plain letters.
constexpr const char* oms_text[128] = {
    "\xe2\x88\x92", "\xc2\xb7", "\xc3\x97", "\xe2\x88\x97", "\xc3\xb7", "\xe2\x8b\x84", "\xc2\xb1", "\xe2\x88\x93",  // 00
    "\xe2\x8a\x95", "\xe2\x8a\x96", "\xe2\x8a\x97", "\xe2\x8a\x98", "\xe2\x8a\x99", "\xe2\x97\xaf", "\xe2\x88\x98", "\xe2\x88\x99",  // 08
    "\xe2\x89\x8d", "\xe2\x89\xa1", "\xe2\x8a\x86", "\xe2\x8a\x87", "\xe2\x89\xa4", "\xe2\x89\xa5", "\xe2\xaa\xaf", "\xe2\xaa\xb0",  // 10
    "\xe2\x88\xbc", "\xe2\x89\x88", "\xe2\x8a\x82", "\xe2\x8a\x83", "\xe2\x89\xaa", "\xe2\x89\xab", "\xe2\x89\xba", "\xe2\x89\xbb",  // 18
    "\xe2\x86\x90", "\xe2\x86\x92", "\xe2\x86\x91", "\xe2\x86\x93", "\xe2\x86\x94", "\xe2\x86\x97", "\xe2\x86\x98", "\xe2\x89\x83",  // 20
    "\xe2\x87\x90", "\xe2\x87\x92", "\xe2\x87\x91", "\xe2\x87\x93", "\xe2\x87\x94", "\xe2\x86\x96", "\xe2\x86\x99", "\xe2\x88\x9d",  // 28
    "\xe2\x80\xb2", "\xe2\x88\x9e", "\xe2\x88\x88", "\xe2\x88\x8b", "\xe2\x96\xb3", "\xe2\x96\xbd", "\xcc\xb8", "",  // 30
    "\xe2\x88\x80", "\xe2\x88\x83", "\xc2\xac", "\xe2\x88\x85", "\xe2\x84\x9c", "\xe2\x84\x91", "\xe2\x8a\xa4", "\xe2\x8a\xa5",  // 38
    "\xe2\x84\xb5", "A", "B", "C", "D", "E", "F", "G",  // 40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 50
    "X", "Y", "Z", "\xe2\x88\xaa", "\xe2\x88\xa9", "\xe2\x8a\x8e", "\xe2\x88\xa7", "\xe2\x88\xa8",  // 58
    "\xe2\x8a\xa2", "\xe2\x8a\xa3", "\xe2\x8c\x8a", "\xe2\x8c\x8b", "\xe2\x8c\x88", "\xe2\x8c\x89", "{", "}",  // 60
    "\xe2\x9f\xa8", "\xe2\x9f\xa9", "|", "\xe2\x80\x96", "\xe2\x86\x95", "\xe2\x87\x95", "\\", "\xe2\x89\x80",  // 68
    "\xe2\x88\x9a", "\xe2\xa8\xbf", "\xe2\x88\x87", "\xe2\x88\xab", "\xe2\x8a\x94", "\xe2\x8a\x93", "\xe2\x8a\x91", "\xe2\x8a\x92",  // 70
    "\xc2\xa7", "\xe2\x80\xa0", "\xe2\x80\xa1", "\xc2\xb6", "\xe2\x99\xa3", "\xe2\x99\xa6", "\xe2\x99\xa5", "\xe2\x99\xa0",  // 78
};

// One text stands at several codes because the font holds the same symbol in several sizes: "(" is
// at 0x00, 0x10, 0x12 and 0x20, and the sum sign at 0x50 and 0x58. From 0x30 on come the pieces
// that tall delimiters are stacked from, each with its own Unicode piece character, so one tall
// parenthesis can yield several characters. The three wide hats at 0x62 to 0x64 share the text of
// the ordinary circumflex, which combining_mark_of turns into U+0302.
constexpr const char* omx_text[128] = {
    "(", ")", "[", "]", "\xe2\x8c\x8a", "\xe2\x8c\x8b", "\xe2\x8c\x88", "\xe2\x8c\x89",  // 00
    "{", "}", "\xe2\x9f\xa8", "\xe2\x9f\xa9", "|", "\xe2\x80\x96", "/", "\\",  // 08
    "(", ")", "(", ")", "[", "]", "\xe2\x8c\x8a", "\xe2\x8c\x8b",  // 10
    "\xe2\x8c\x88", "\xe2\x8c\x89", "{", "}", "\xe2\x9f\xa8", "\xe2\x9f\xa9", "/", "\\",  // 18
    "(", ")", "[", "]", "\xe2\x8c\x8a", "\xe2\x8c\x8b", "\xe2\x8c\x88", "\xe2\x8c\x89",  // 20
    "{", "}", "\xe2\x9f\xa8", "\xe2\x9f\xa9", "/", "\\", "/", "\\",  // 28
    "\xe2\x8e\x9b", "\xe2\x8e\x9e", "\xe2\x8e\xa1", "\xe2\x8e\xa4", "\xe2\x8e\xa3", "\xe2\x8e\xa6", "\xe2\x8e\xa2", "\xe2\x8e\xa5",  // 30
    "\xe2\x8e\xa7", "\xe2\x8e\xab", "\xe2\x8e\xa9", "\xe2\x8e\xad", "\xe2\x8e\xa8", "\xe2\x8e\xac", "\xe2\x8e\xaa", "\xe2\x8e\xaa",  // 38
    "\xe2\x8e\x9d", "\xe2\x8e\xa0", "\xe2\x8e\x9c", "\xe2\x8e\x9f", "\xe2\x9f\xa8", "\xe2\x9f\xa9", "\xe2\x8a\x94", "\xe2\x8a\x94",  // 40
    "\xe2\x88\xae", "\xe2\x88\xae", "\xe2\x8a\x99", "\xe2\x8a\x99", "\xe2\x8a\x95", "\xe2\x8a\x95", "\xe2\x8a\x97", "\xe2\x8a\x97",  // 48
    "\xe2\x88\x91", "\xe2\x88\x8f", "\xe2\x88\xab", "\xe2\x8b\x83", "\xe2\x8b\x82", "\xe2\x8a\x8e", "\xe2\x8b\x80", "\xe2\x8b\x81",  // 50
    "\xe2\x88\x91", "\xe2\x88\x8f", "\xe2\x88\xab", "\xe2\x8b\x83", "\xe2\x8b\x82", "\xe2\x8a\x8e", "\xe2\x8b\x80", "\xe2\x8b\x81",  // 58
    "\xe2\x88\x90", "\xe2\x88\x90", "\xcb\x86", "\xcb\x86", "\xcb\x86", "\xcb\x9c", "\xcb\x9c", "\xcb\x9c",  // 60
    "[", "]", "\xe2\x8c\x8a", "\xe2\x8c\x8b", "\xe2\x8c\x88", "\xe2\x8c\x89", "{", "}",  // 68
    "\xe2\x88\x9a", "\xe2\x88\x9a", "\xe2\x88\x9a", "\xe2\x88\x9a", "\xe2\x88\x9a", "\xe2\x8e\xb7", "\xe2\x8e\xb7", "\xe2\x80\x96",  // 70
    "\xe2\x86\x91", "\xe2\x86\x93", "", "", "", "", "\xe2\x87\x91", "\xe2\x87\x93",  // 78
};

// This table fills all 256 codes and has no nullptr, so a t1 lookup fails only for codes above
// 0xFF. Codes 0x17 and 0x18 are "", known but without text. Codes 0x00 to 0x0C are the spacing
// accents, spelled with the same bytes as the keys of accent_marks; changing one of them here
// alone would stop combining_mark_of from recognising it. Code 0xDF is the capital sharp s,
// written as the two letters "SS", while 0xFF is the single small letter.
constexpr const char* t1_text[256] = {
    "`", "\xc2\xb4", "\xcb\x86", "\xcb\x9c", "\xc2\xa8", "\xcb\x9d", "\xcb\x9a", "\xcb\x87",  // 00
    "\xcb\x98", "\xc2\xaf", "\xcb\x99", "\xc2\xb8", "\xcb\x9b", "\xe2\x80\x9a", "\xe2\x80\xb9", "\xe2\x80\xba",  // 08
    "\xe2\x80\x9c", "\xe2\x80\x9d", "\xe2\x80\x9e", "\xc2\xab", "\xc2\xbb", "\xe2\x80\x93", "\xe2\x80\x94", "",  // 10
    "", "\xc4\xb1", "\xc8\xb7", "ff", "fi", "fl", "ffi", "ffl",  // 18
    "\xe2\x90\xa3", "!", "\"", "#", "$", "%", "&", "\xe2\x80\x99",  // 20
    "(", ")", "*", "+", ",", "-", ".", "/",  // 28
    "0", "1", "2", "3", "4", "5", "6", "7",  // 30
    "8", "9", ":", ";", "<", "=", ">", "?",  // 38
    "@", "A", "B", "C", "D", "E", "F", "G",  // 40
    "H", "I", "J", "K", "L", "M", "N", "O",  // 48
    "P", "Q", "R", "S", "T", "U", "V", "W",  // 50
    "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 58
    "\xe2\x80\x98", "a", "b", "c", "d", "e", "f", "g",  // 60
    "h", "i", "j", "k", "l", "m", "n", "o",  // 68
    "p", "q", "r", "s", "t", "u", "v", "w",  // 70
    "x", "y", "z", "{", "|", "}", "~", "-",  // 78
    "\xc4\x82", "\xc4\x84", "\xc4\x86", "\xc4\x8c", "\xc4\x8e", "\xc4\x9a", "\xc4\x98", "\xc4\x9e",  // 80
    "\xc4\xb9", "\xc4\xbd", "\xc5\x81", "\xc5\x83", "\xc5\x87", "\xc5\x8a", "\xc5\x90", "\xc5\x94",  // 88
    "\xc5\x98", "\xc5\x9a", "\xc5\xa0", "\xc5\x9e", "\xc5\xa4", "\xc5\xa2", "\xc5\xb0", "\xc5\xae",  // 90
    "\xc5\xb8", "\xc5\xb9", "\xc5\xbd", "\xc5\xbb", "\xc4\xb2", "\xc4\xb0", "\xc4\x91", "\xc2\xa7",  // 98
    "\xc4\x83", "\xc4\x85", "\xc4\x87", "\xc4\x8d", "\xc4\x8f", "\xc4\x9b", "\xc4\x99", "\xc4\x9f",  // A0
    "\xc4\xba", "\xc4\xbe", "\xc5\x82", "\xc5\x84", "\xc5\x88", "\xc5\x8b", "\xc5\x91", "\xc5\x95",  // A8
    "\xc5\x99", "\xc5\x9b", "\xc5\xa1", "\xc5\x9f", "\xc5\xa5", "\xc5\xa3", "\xc5\xb1", "\xc5\xaf",  // B0
    "\xc3\xbf", "\xc5\xba", "\xc5\xbe", "\xc5\xbc", "\xc4\xb3", "\xc2\xa1", "\xc2\xbf", "\xc2\xa3",  // B8
    "\xc3\x80", "\xc3\x81", "\xc3\x82", "\xc3\x83", "\xc3\x84", "\xc3\x85", "\xc3\x86", "\xc3\x87",  // C0
    "\xc3\x88", "\xc3\x89", "\xc3\x8a", "\xc3\x8b", "\xc3\x8c", "\xc3\x8d", "\xc3\x8e", "\xc3\x8f",  // C8
    "\xc3\x90", "\xc3\x91", "\xc3\x92", "\xc3\x93", "\xc3\x94", "\xc3\x95", "\xc3\x96", "\xc5\x92",  // D0
    "\xc3\x98", "\xc3\x99", "\xc3\x9a", "\xc3\x9b", "\xc3\x9c", "\xc3\x9d", "\xc3\x9e", "SS",  // D8
    "\xc3\xa0", "\xc3\xa1", "\xc3\xa2", "\xc3\xa3", "\xc3\xa4", "\xc3\xa5", "\xc3\xa6", "\xc3\xa7",  // E0
    "\xc3\xa8", "\xc3\xa9", "\xc3\xaa", "\xc3\xab", "\xc3\xac", "\xc3\xad", "\xc3\xae", "\xc3\xaf",  // E8
    "\xc3\xb0", "\xc3\xb1", "\xc3\xb2", "\xc3\xb3", "\xc3\xb4", "\xc3\xb5", "\xc3\xb6", "\xc5\x93",  // F0
    "\xc3\xb8", "\xc3\xb9", "\xc3\xba", "\xc3\xbb", "\xc3\xbc", "\xc3\xbd", "\xc3\xbe", "\xc3\x9f",  // F8
};

// This encoding is sparse, so nullptr and "" must be kept apart: 0x0E is nullptr, an unused code,
// while 0x17 and 0x1F are "", known codes with no text. From 0xC0 up only the multiplication sign
// at 0xD6 and the division sign at 0xF6 are filled. Rows hold eight entries each, so a dropped
// nullptr would shift every later code by one.
constexpr const char* ts1_text[256] = {
    "`", "\xc2\xb4", "\xcb\x86", "\xcb\x9c", "\xc2\xa8", "\xcb\x9d", "\xcb\x9a", "\xcb\x87",  // 00
    "\xcb\x98", "\xc2\xaf", "\xcb\x99", "\xc2\xb8", "\xcb\x9b", "\xe2\x80\x9a", nullptr, nullptr,  // 08
    nullptr, nullptr, "\xe2\x80\x9e", nullptr, nullptr, "\xe2\x80\x93", "\xe2\x80\x94", "",  // 10
    "\xe2\x86\x90", "\xe2\x86\x92", "\xcd\xa1", "\xcd\xa1", "\xcd\xa1", "\xcd\xa1", nullptr, "",  // 18
    "\xe2\x90\xa2", nullptr, nullptr, nullptr, "$", nullptr, nullptr, "'",  // 20
    nullptr, nullptr, "\xe2\x88\x97", nullptr, ",", "=", ".", "\xe2\x81\x84",  // 28
    "0", "1", "2", "3", "4", "5", "6", "7",  // 30
    "8", "9", nullptr, nullptr, "\xe3\x80\x88", "\xe2\x88\x92", "\xe3\x80\x89", nullptr,  // 38
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 40
    nullptr, nullptr, nullptr, nullptr, nullptr, "\xe2\x84\xa7", nullptr, "\xe2\x97\xaf",  // 48
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "\xe2\x84\xa6",  // 50
    nullptr, nullptr, nullptr, "\xe2\x9f\xa6", nullptr, "\xe2\x9f\xa7", "\xe2\x86\x91", "\xe2\x86\x93",  // 58
    "`", nullptr, "*", "\xe2\x9a\xae", "\xe2\x80\xa0", nullptr, nullptr, nullptr,  // 60
    nullptr, nullptr, nullptr, nullptr, "\xe2\x9d\xa7", "\xe2\x9a\xad", "\xe2\x99\xaa", nullptr,  // 68
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 70
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "~", "=",  // 78
    "\xcb\x98", "\xcb\x87", "\xcb\x9d", "\xcb\x9d", "\xe2\x80\xa0", "\xe2\x80\xa1", "\xe2\x80\x96", "\xe2\x80\xb0",  // 80
    "\xe2\x80\xa2", "\xe2\x84\x83", "$", "\xc2\xa2", "\xc6\x92", "\xe2\x82\xa1", "\xe2\x82\xa9", "\xe2\x82\xa6",  // 88
    "\xe2\x82\xb2", "\xe2\x82\xb1", "\xe2\x82\xa4", "\xe2\x84\x9e", "\xe2\x80\xbd", "\xe2\xb8\x98", "\xe2\x82\xab", "\xe2\x84\xa2",  // 90
    "\xe2\x80\xb1", "\xc2\xb6", "\xe0\xb8\xbf", "\xe2\x84\x96", "\xe2\x81\x92", "\xe2\x84\xae", "\xe2\x97\xa6", "\xe2\x84\xa0",  // 98
    "\xe2\x81\x85", "\xe2\x81\x86", "\xc2\xa2", "\xc2\xa3", "\xc2\xa4", "\xc2\xa5", "\xc2\xa6", "\xc2\xa7",  // A0
    "\xc2\xa8", "\xc2\xa9", "\xc2\xaa", "\xf0\x9f\x84\xaf", "\xc2\xac", "\xe2\x84\x97", "\xc2\xae", "\xc2\xaf",  // A8
    "\xc2\xb0", "\xc2\xb1", "\xc2\xb2", "\xc2\xb3", "\xc2\xb4", "\xc2\xb5", "\xc2\xb6", "\xc2\xb7",  // B0
    "\xe2\x80\xbb", "\xc2\xb9", "\xc2\xba", "\xe2\x88\x9a", "\xc2\xbc", "\xc2\xbd", "\xc2\xbe", "\xe2\x82\xac",  // B8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // C0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // C8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "\xc3\x97", nullptr,  // D0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // D8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // E0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // E8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "\xc3\xb7", nullptr,  // F0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // F8
};
// clang-format on

// The variants of OT1, by the codes where they differ from it.
struct code_text {
    // Eight bits are enough, since a variant only replaces codes of the 128-entry ot1_text.
    std::uint8_t code;
    // Returned as it stands by ot1_variant, so a nullptr here would make the code unknown in the
    // variant rather than fall back to OT1.
    const char* text;
};
// Code 0x24 is "$" in ot1_text; every other code of these fonts takes its text from there.
constexpr code_text ot1_italic_differences[] = {{0x24, "\xc2\xa3"}};  // the pound sign
// Codes 0x0B to 0x0F replace the ligatures ff, fi, fl, ffi and ffl. The others put ASCII
// characters where OT1 has something else, such as "<" for the inverted exclamation mark at 0x3C
// and "{" for the en dash at 0x7B, except 0x20, which becomes the visible space U+2423. Codes not
// listed, such as the curly quote at 0x27, stay as in OT1.
constexpr code_text ot1_typewriter_differences[] = {
    {0x0B, "\xe2\x86\x91"},
    {0x0C, "\xe2\x86\x93"},
    {0x0D, "'"},
    {0x0E, "\xc2\xa1"},
    {0x0F, "\xc2\xbf"},
    {0x20, "\xe2\x90\xa3"},
    {0x22, "\""},
    {0x3C, "<"},
    {0x3E, ">"},
    {0x5C, "\\"},
    {0x5E, "^"},
    {0x5F, "_"},
    {0x7B, "{"},
    {0x7C, "|"},
    {0x7D, "}"},
    {0x7E, "~"},
};

// Taking the array by reference lets n be deduced, so a difference table can grow without a count
// to keep in step. For the italic table, code 0x24 gives the pound sign and 0x41 falls through to
// "A".
template <std::size_t n>
const char* ot1_variant(const code_text (&differences)[n], std::uint32_t code) {
    // The differences must be tried first, because ot1_text has an entry of its own for each of
    // these codes. The comparison is made on the full 32-bit code, so 0x124 does not match an
    // entry for 0x24.
    for (const code_text& d : differences)
        if (d.code == code) return d.text;
    // Codes from 0x80 up are outside the table and give nullptr, not a read past its end.
    return code < std::size(ot1_text) ? ot1_text[code] : nullptr;
}

// One line of the prefix table that encoding_of_font walks from top to bottom, taking the first
// rule that fits.
struct name_rule {
    // Compared byte for byte with the start of the name, so case matters.
    const char* prefix;
    // May be unknown on purpose: "cmtex10" stops at its own rule and gets no encoding, where
    // otherwise the later "cm" rule would call it ot1.
    font_encoding encoding;
};

// Longest prefixes first where one extends another (cmtt before cmt..., cmmi
// before cm...). A name matches when it is the prefix followed by its size.
constexpr name_rule name_rules[] = {
    {"cmitt", font_encoding::ot1_typewriter},
    {"cmsltt", font_encoding::ot1_typewriter},
    {"cmtcsc", font_encoding::ot1_typewriter},
    {"cmvtt", font_encoding::ot1_typewriter},
    {"cmtt", font_encoding::ot1_typewriter},
    {"cmtex", font_encoding::unknown},
    {"cmbxti", font_encoding::ot1_italic},
    {"cmti", font_encoding::ot1_italic},
    {"cmfi", font_encoding::ot1_italic},
    {"cmu", font_encoding::ot1_italic},
    {"cmmib", font_encoding::oml},
    {"cmmi", font_encoding::oml},
    {"cmbsy", font_encoding::oms},
    {"cmsy", font_encoding::oms},
    {"cmex", font_encoding::omx},
    {"cm", font_encoding::ot1},
    {"ec-", font_encoding::t1},
    {"ts1-", font_encoding::ts1},
    {"rm-lm", font_encoding::ot1},
    {"lmmi", font_encoding::oml},
    {"lmsy", font_encoding::oms},
    {"lmex", font_encoding::omx},
    {"ec", font_encoding::t1},
    {"tc", font_encoding::ts1},
};

// What follows the prefix: letters of a variant are allowed only for the
// short families (ec, tc, cm), and the name must end in its design size.
bool ends_in_size(std::string_view rest) {
    if (rest.empty()) return false;
    // Counts the digits at the end of rest, working backwards from its last character.
    std::size_t digits = 0;
    // The size test has to come first: for "10" the count reaches 2, and without the test the
    // index size - 1 - digits would wrap around to a huge value.
    while (digits < rest.size() && rest[rest.size() - 1 - digits] >= '0' &&
           rest[rest.size() - 1 - digits] <= '9') {
        ++digits;
    }
    // One closing digit is enough, and letters before it do not matter: "r10" counts 2 and passes,
    // "r" counts 0 and fails.
    return digits > 0;
}

// Pairs an accent as the encoding tables spell it with the character that puts the same accent on
// a letter.
struct accent_mark {
    // UTF-8, and must equal the table text exactly, since it is matched with strcmp.
    const char* spacing;
    // A code point rather than UTF-8 text, so a caller that builds a string has to encode it.
    char32_t combining;
};

// The ASCII "^" and "~" are left out, so those characters count as ordinary text; the circumflex
// and tilde accents are the separate characters U+02C6 and U+02DC. No entry may map to 0, which
// combining_mark_of uses for "not an accent".
constexpr accent_mark accent_marks[] = {
    {"`", U'\u0300'},        {"\xc2\xb4", U'\u0301'}, {"\xcb\x86", U'\u0302'},
    {"\xcb\x9c", U'\u0303'}, {"\xc2\xa8", U'\u0308'}, {"\xcb\x9d", U'\u030B'},
    {"\xcb\x9a", U'\u030A'}, {"\xcb\x87", U'\u030C'}, {"\xcb\x98", U'\u0306'},
    {"\xc2\xaf", U'\u0304'}, {"\xcb\x99", U'\u0307'}, {"\xc2\xb8", U'\u0327'},
    {"\xcb\x9b", U'\u0328'},
};

}  // namespace

// The first rule whose prefix fits and whose remainder ends in a digit decides, so the order of
// name_rules is part of the result. "cmmi10" fails "cmmib", then fits "cmmi" with "10" left over
// and gives oml; "cmr10" gets as far as "cm" with "r10" left and gives ot1. The name must not be
// null, as its length is measured at once.
font_encoding encoding_of_font(const char* name) {
    const std::string_view whole(name);
    for (const name_rule& rule : name_rules) {
        const std::string_view prefix(rule.prefix);
        // The strict size test leaves at least one character after the prefix. A rule that fails
        // on the size does not end the search: "cmtt" without digits is still tried against "cm",
        // where "tt" fails too.
        if (whole.size() > prefix.size() && whole.substr(0, prefix.size()) == prefix &&
            ends_in_size(whole.substr(prefix.size()))) {
            return rule.encoding;
        }
    }
    // Names no rule fits end here, and text_of_code then answers nullptr for every code of the
    // font.
    return font_encoding::unknown;
}

// The pointers returned lead to string literals, so they stay valid for the whole run and must not
// be freed. Callers have to test for nullptr before using the text.
const char* text_of_code(font_encoding encoding, std::uint32_t code) {
    // Taking the table by reference keeps its array type, so std::size gives each table its own
    // bound: 0xC0 is a letter in t1_text but lies beyond the 128 entries of ot1_text and gives
    // nullptr.
    auto look_up = [code](const auto& table) -> const char* {
        return code < std::size(table) ? table[code] : nullptr;
    };
    // Every encoding is listed and there is no default, so a compiler that checks enum switches
    // can point out a newly added one that has no case.
    switch (encoding) {
        case font_encoding::ot1:
            return look_up(ot1_text);
        case font_encoding::ot1_italic:
            return ot1_variant(ot1_italic_differences, code);
        case font_encoding::ot1_typewriter:
            return ot1_variant(ot1_typewriter_differences, code);
        case font_encoding::oml:
            return look_up(oml_text);
        case font_encoding::oms:
            return look_up(oms_text);
        case font_encoding::omx:
            return look_up(omx_text);
        case font_encoding::t1:
            return look_up(t1_text);
        case font_encoding::ts1:
            return look_up(ts1_text);
        case font_encoding::unknown:
            break;
    }
    return nullptr;
}

// The text must not be null, so a nullptr from text_of_code has to be filtered out first. An empty
// text is fine: its terminating zero counts as ASCII and gives 0. The cast to unsigned char
// matters where char is signed, because a lead byte such as 0xC2 would then be negative, pass as
// ASCII and lose the accent.
char32_t combining_mark_of(const char* text) {
    // Every accent but the grave is outside ASCII: most text goes no further.
    if (static_cast<unsigned char>(text[0]) < 0x80 && text[0] != '`') return 0;
    // The whole text has to match, so an accent followed by anything else is not taken for one.
    for (const accent_mark& accent : accent_marks) {
        if (std::strcmp(text, accent.spacing) == 0) return accent.combining;
    }
    // Reached by non-ASCII text that is no spacing accent, such as an accented letter of t1_text
    // or the combining slash of oms_text.
    return 0;
}
