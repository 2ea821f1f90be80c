// The renderer's page lists and output-name patterns: the input, split at its
// first newline, is a list and a pattern. Whatever they hold, parsing ends,
// and what is accepted resolves to pages within the document and to names
// that keep the pattern's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/render/page_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string list_text = input.substr(0, newline);
    const std::string pattern_text = newline == std::string::npos ? "" : input.substr(newline + 1);

    batch::PageList list;
    std::string error;
    if (batch::parse_page_list(list_text, list, error)) {
        for (const int page_count : {0, 1, 41, 999}) {
            std::vector<int> pages;
            if (!batch::resolve_pages(list, page_count, pages, error)) continue;
            for (const int page : pages)
                if (page < 1 || page > page_count) std::abort();
        }
    }
    batch::OutputPattern pattern;
    if (batch::parse_output_pattern(pattern_text, pattern, error)) {
        const std::string name = batch::output_name(pattern, 7);
        if (name.size() < pattern.before.size() + pattern.after.size()) std::abort();
    }
    return 0;
}
