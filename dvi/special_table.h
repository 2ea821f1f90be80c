// The families of specials and what each does: at open, while a page is
// read, at a page's begin and end, when the document is forgotten, and after
// the pass at open. A special goes to the one family whose prefix it starts
// with (the longest such prefix wins), found once.
#pragma once

#include <span>
#include <string_view>

#include "core/state.h"

// One family; a null function: nothing to do then.
struct special_family {
    const char* name;
    // Compared without regard to case after leading blanks; each family's own
    // reader then decides whether the special is one of its own.
    std::span<const std::string_view> prefixes;
    // Only while a page is drawn, not in a pass that reads its text: the
    // page hooks and while_read.
    bool drawing_only;
    // Offered every special, whatever its prefix, before the special's own
    // family (the PostScript layer counts them all and follows the colours).
    bool sees_every_special;
    void (*at_open)(std::string_view text, int page, int32 v);
    void (*while_read)(std::string_view text);
    void (*page_begins)(int page);
    void (*page_ends)();
    void (*forget)();
    void (*after_open)();
};

// The family of a special's text; null when none claims it.
const special_family* family_of(std::string_view text);

// One pass over every page at open, each special to its family, then each
// family's after_open (the warnings about what cannot be used).
void collect_page_specials();
void forget_page_specials();

// A special's text to its family: at open, and on the page being read.
void note_special_at_open(std::string_view text, int page, int32 v);
void act_on_special(std::string_view text);

// While page `page` is read by render_page: the families' page hooks run
// from the begin to the end of this object's life.
class page_specials {
public:
    explicit page_specials(int page);
    ~page_specials();
    page_specials(const page_specials&) = delete;
    page_specials& operator=(const page_specials&) = delete;
};

// The special of `length` bytes at the current position of `dvi_file` on the
// page being read: acted on, and read past.
void interpret_special(uint32 length);
