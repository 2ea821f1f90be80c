// The paper's resolution: chosen for the printer, loaded, and left again.
#include "shell/paper_resolution.h"

#include <cstdlib>

#include "core/commands.h"
#include "fonts/tex_fonts.h"
#include "platform/user.h"
#include "shell/options.h"

namespace {

constexpr int16 finest_size = resolution_count - 1;  // "300dpi"
constexpr int32 fine_resolution = static_cast<int32>(pdf_dpi * fifths_per_dpi);

void choose_size(HWND window, int16 index) {
    // SendMessage returns only after the window has handled the command, so the callers go on with
    // the Size already changed; a posted message would let pages be drawn before it.
    SendMessage(window, WM_COMMAND, static_cast<WPARAM>(first_size_command + index), 0);
}

}  // namespace

int32 paper_resolution(int printer_dpi) {
    const int32 coarse = resolution_table[finest_size];
    if (printer_dpi <= 0 || !tex_fonts_on()) return coarse;
    const int32 wanted = static_cast<int32>(printer_dpi * fifths_per_dpi);
    // A tie goes to the finer: 450 dpi lies 150 from both 300 and 600 and gives 600, while 360 dpi
    // gives 300.
    return std::abs(wanted - fine_resolution) <= std::abs(wanted - coarse) ? fine_resolution
                                                                           : coarse;
}

void choose_paper_resolution(HWND window, int32 resolution) {
    for (int16 i = 0; i < resolution_count; ++i) {
        if (resolution_table[i] != resolution) continue;
        if (resolution_index != i || font_resolution != resolution) choose_size(window, i);
        return;
    }
    if (font_resolution != resolution) resolution_command(window, resolution);
}

void return_to_size(HWND window, int16 index) {
    // The index alone does not tell: a job at a resolution no Size has changes font_resolution and
    // leaves the Size's index where it was.
    if (resolution_index != index || font_resolution != resolution_table[index])
        choose_size(window, index);
}
