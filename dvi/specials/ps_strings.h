// PostScript strings as specials write them, and the PDF text strings that
// pdfmark titles carry inside them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The string starting at text[at], literal "(...)" with its escapes and
// balanced parentheses, or hexadecimal "<...>". On success the bytes go to
// `out` and `end` is just past the string; false when it does not end there.
bool read_ps_string(std::string_view text, std::size_t at, std::string* out,
                    std::size_t* end = nullptr);

// A PDF text string as UTF-8: UTF-16BE after its byte-order mark, UTF-8 after
// its own, else PDFDocEncoding. What cannot be decoded becomes U+FFFD, and
// control characters become blanks, so that the text stays one line.
std::string pdf_text_to_utf8(std::string_view bytes);
