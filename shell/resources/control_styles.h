// Window style bits of dialog templates and their controls.
#pragma once

#include "platform/types.h"

namespace resource_style {

constexpr DWORD dialog_window = WS_POPUP | WS_DLGFRAME;  // no caption
constexpr DWORD child = WS_CHILD;
constexpr DWORD visible = WS_VISIBLE;
constexpr DWORD control = child | visible;
constexpr DWORD group = WS_GROUP;
constexpr DWORD tab_stop = WS_TABSTOP;
constexpr DWORD border = WS_BORDER;
constexpr DWORD vertical_scroll = WS_VSCROLL;
constexpr DWORD edit_auto_hscroll = 0x0080;
constexpr DWORD static_centre = 0x0001;
constexpr DWORD list_notify = 0x0001;
constexpr DWORD list_sort = 0x0002;
constexpr DWORD default_push_button = 0x0001;

}  // namespace resource_style
