#include "dvi/specials/special_text.h"

namespace {

constexpr std::size_t quoted_special_length = 60;

}  // namespace

std::string quoted_special(std::string_view text) {
    std::string out;
    for (char ch : text.substr(0, quoted_special_length)) out += ch >= ' ' && ch <= '~' ? ch : '?';
    return out;
}
