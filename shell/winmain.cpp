// Start-up: the resources, the window class, the saved parameters, the main
// window and the message loop.
#include "shell/winmain.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "core/names.h"
#include "dvi/postscript_layer.h"
#include "fonts/glyphs.h"
#include "fonts/tex_fonts.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/dark_pages.h"
#include "shell/painting.h"
#include "shell/resources/foliovue_resources.h"
#include "shell/scroll_bars.h"
#include "shell/size_menu.h"
#include "shell/smooth_text.h"
#include "shell/window_procedure.h"

namespace {

constexpr int params_buffer_size = 90;

HWND create_main_window(HINSTANCE program) {
    return CreateWindow(program_name, program_title, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                        CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, program, nullptr);
}

// "%d%le%le" into an int first: the Size index keeps only its low 16 bits.
void read_saved_parameters() {
    GetProfileString(profile_section, "params", "", message_text, params_buffer_size);
    if (message_text[0] == '\0') return;
    int index = 0;
    double x = saved_x_margin;
    double y = saved_y_margin;
    const int converted = std::sscanf(message_text, "%d%le%le", &index, &x, &y);
    if (converted >= 1) saved_resolution_index = low16(index);
    if (converted >= 2) saved_x_margin = x;
    if (converted >= 3) saved_y_margin = y;
    saved_params_count = static_cast<int16>(converted);
}

int16 run_message_loop(HWND window) {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (TranslateAccelerator(window, accelerators, &msg) == 0) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return static_cast<int16>(msg.wParam);
}

}  // namespace

BOOL register_window_class(HINSTANCE program) {
    HLOCAL block = LocalAlloc(LMEM_ZEROINIT, sizeof(WNDCLASS));
    auto* record = static_cast<WNDCLASS*>(LocalLock(block));
    if (record == nullptr) {
        LocalFree(block);
        return FALSE;
    }
    *record = WNDCLASS{};
    record->style = 0;
    record->lpfnWndProc = FOLIOVUEWNDPROC;
    record->hInstance = program;
    record->hIcon = LoadIcon(program, "Dviicon");
    record->hCursor = LoadCursor(0, IDC_ARROW);
    record->hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    record->lpszMenuName = program_name;
    record->lpszClassName = program_name;
    const BOOL registered = RegisterClass(record);
    LocalUnlock(block);
    LocalFree(block);
    return registered;
}

int16 WinMain(HINSTANCE program, HINSTANCE previous, const char* line, int16 show) {
    command_line = line != nullptr ? line : "";
    start_tex_fonts("/proc/self/exe");
    layer_arrived = [] {
        if (main_window != 0) request_paint(main_window, true);
    };
    if (previous == 0 && !register_window_class(program)) return 0;
    instance = program;
    const HWND window = create_main_window(program);
    if (window == 0) return 0;
    SetScrollRange(window, SB_VERT, vertical_scroll_min, vertical_scroll_max, TRUE);
    SetScrollRange(window, SB_HORZ, horizontal_scroll_min, horizontal_scroll_max, TRUE);
    read_saved_parameters();
    read_smooth_setting(window);
    read_dark_setting(window);
    init_bit_masks();
    // Without saved parameters the Size keeps the page at about its size on
    // screen: 100 dpi on an ordinary screen, more on a high-density one,
    // whose device pixels are smaller.
    const int16 default_size = size_index_nearest(100.0 * GetDevicePixelRatio());
    if (saved_params_count != 3 && default_size != resolution_index)
        check_resolution_item(default_size, GetMenu(window));
    subst_file_name[0] = '\0';
    font_path[0] = '\0';
    ShowWindow(window, show);
    UpdateWindow(window);
    accelerators = LoadAccelerators(program, program_name);
    return run_message_loop(window);
}

int foliovue_main(const char* line) {
    // Profile values are written and read with a decimal point whatever the
    // user's locale says.
    std::setlocale(LC_NUMERIC, "C");
    register_foliovue_resources();
    return WinMain(1, 0, line, SW_SHOWNORMAL);
}
