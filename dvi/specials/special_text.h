// What is common to the text of specials of every family.
#pragma once

#include <string>
#include <string_view>

// hyperref's dvips driver writes its link specials after this.
constexpr std::string_view hyperref_ps_prefix = "ps:SDict begin";

// A copy of a special for a message: printable characters only, cut short.
std::string quoted_special(std::string_view text);
