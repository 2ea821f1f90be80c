// What is common to the text of specials of every family.
#pragma once

#include <string>
#include <string_view>

// hyperref's dvips driver writes its link specials after this.
constexpr std::string_view hyperref_ps_prefix = "ps:SDict begin";

// Whether `text` starts with `prefix`, without regard to ASCII case.
bool starts_with_nocase(std::string_view text, std::string_view prefix);

// A copy of a special for a message: printable characters only, cut short.
std::string quoted_special(std::string_view text);
