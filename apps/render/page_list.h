// Page lists and output-name patterns of the renderer's batch mode.
#pragma once

#include <string>
#include <vector>

namespace batch {

// A list such as "1-41", "3,5,9-12", "7-" (7 to the end) or "all"; pages are
// counted from 1, in the order given.
struct PageRange {
    int first = 1;
    int last = 0;  // 0: the last page of the document
};
using PageList = std::vector<PageRange>;

// False, with `error` saying why, for a list that is not well formed.
bool parse_page_list(const std::string& text, PageList& list, std::string& error);
// The pages of `list` in a document of `page_count` pages; false, with
// `error` naming the first page beyond the end, when there is one.
bool resolve_pages(const PageList& list, int page_count, std::vector<int>& pages,
                   std::string& error);

// An output name with at most one page number in it: "%d", or "%0Nd" for N
// digits with leading zeros; "%%" is a percent sign.
struct OutputPattern {
    std::string before;
    std::string after;
    bool numbered = false;
    int digits = 0;
};
// False, with `error` saying why, for any other use of '%'.
bool parse_output_pattern(const std::string& text, OutputPattern& pattern, std::string& error);
std::string output_name(const OutputPattern& pattern, int page);

}  // namespace batch
