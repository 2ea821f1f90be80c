// What interpreting a page leaves behind (the current font, the last
// positions and the drawing context), kept across interpreting a page for
// something other than the window, so the window's next page is drawn as
// if that had not happened.
#pragma once

#include "core/state.h"

// A variable's value, put back when this goes out of scope.
template <typename T>
class kept {
public:
    explicit kept(T& variable) : variable_(variable), value_(variable) {}
    ~kept() { variable_ = value_; }
    kept(const kept&) = delete;
    kept& operator=(const kept&) = delete;

private:
    T& variable_;
    T value_;
};

struct kept_page_state {
    kept<HGLOBAL> font{current_font};
    kept<int32> saved_h{h}, saved_v{v};
    kept<int32> saved_hh{hh}, saved_vv{vv}, saved_glyph_x{glyph_x}, saved_glyph_y{glyph_y};
    kept<HDC> dc{window_dc};
};
