// Resources as data: menus, accelerator tables, dialog templates and icons,
// registered by name by the program before it starts and looked up by the
// user piece (LoadMenu through the class, LoadAccelerators, DialogBox, LoadIcon).
// Names match without regard to letter case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

struct MenuItemResource {
    WORD id = 0;       // command id sent with WM_COMMAND
    std::string text;  // "&" marks the mnemonic; "\t" separates the key text
    bool separator = false;
    bool checked = false;
};

struct PopupResource {
    std::string text;
    std::vector<MenuItemResource> items;
};

struct MenuResource {
    std::vector<PopupResource> popups;
};

struct AcceleratorResource {
    WORD key = 0;  // virtual key
    bool shift = false;
    WORD command = 0;  // WM_COMMAND id
    bool control = false;
    bool alt = false;  // with Alt: the key arrives as WM_SYSKEYDOWN
};

enum class ControlKind { Static, StaticCentred, Edit, ListBox, PushButton, DefPushButton };

struct ControlResource {
    std::int16_t id = -1;
    ControlKind kind = ControlKind::Static;
    std::string text;
    std::int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
    DWORD style = 0;                                   // WS_GROUP, WS_TABSTOP, ...
};

struct DialogResource {
    std::int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
    DWORD style = 0;
    std::vector<ControlResource> controls;  // template (and tab) order
};

// An icon: a square monochrome picture, rows top first, '#' for ink.
struct IconResource {
    std::vector<std::string> rows;
};

void register_menu(const std::string& name, MenuResource menu);
void register_accelerators(const std::string& name, std::vector<AcceleratorResource> table);
void register_dialog(const std::string& name, DialogResource dialog);
void register_icon(const std::string& name, IconResource icon);

const MenuResource* find_menu(const std::string& name);
const std::vector<AcceleratorResource>* find_accelerators(const std::string& name);
const DialogResource* find_dialog(const std::string& name);
const IconResource* find_icon(const std::string& name);

}  // namespace platform
