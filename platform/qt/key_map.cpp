// Qt key codes as the platform's virtual keys.
#include "platform/qt/key_map.h"

#include <Qt>

namespace platform {

// Turns a Qt key code into a virtual key. The switch handles keys whose two codes have to be
// paired by hand; a key it does not name drops out to two range tests, for letters and digits and
// for F1 to F12, and what is left gives 0.
WORD virtual_key(int qt_key) {
    switch (qt_key) {
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        // Qt has a separate code for Shift+Tab. Both give VK_TAB, so the result alone does not
        // tell them apart.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        default:
            break;
    }
    // Letters and digits are their own upper-case character codes.
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
        (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
        return static_cast<WORD>(qt_key);
    }
    // Both numberings run without gaps, so the distance from F1 is enough: F5 gives 0x70 + 4 =
    // 0x74.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
        return static_cast<WORD>(0x70 + (qt_key - Qt::Key_F1));
    }
    return 0;
}

}  // namespace platform
