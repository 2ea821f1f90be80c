#include "core/state.h"
#include "platform/resources.h"
#include "shell/resources/foliovue_resources.h"

namespace {

platform::MenuItemResource item(WORD id, const char* text) {
    return {id, text, false, false};
}
platform::MenuItemResource separator() {
    return {0, "", true, false};
}

platform::PopupResource size_popup() {
    platform::PopupResource popup{"&Size", {}};
    for (int i = 0; i < resolution_count; ++i) {
        const WORD id = static_cast<WORD>(first_size_command + i);
        popup.items.push_back({id, resolution_names[i], false, i == default_resolution_index});
    }
    return popup;
}

}  // namespace

void register_foliovue_menu() {
    platform::MenuResource menu;
    menu.popups.push_back({"&File",
                           {item(104, "&Open..."), item(106, "&Close"), separator(),
                            item(107, "E&xit"), item(152, "&About Foliovue...")}});
    menu.popups.push_back(
        {"&Page",
         {item(140, "Next\tPgDn"), item(141, "Prior\tPgUp"), item(113, "&Goto..."),
          item(142, "FirstPage\tHome"), item(143, "LastPage\tEnd"), item(144, "Left\tShift+Left"),
          item(145, "LEFT\tLeft"), item(146, "Right\tShift+Right"), item(147, "RIGHT\tRight"),
          item(148, "Up\tShift+Up"), item(149, "UP\tUp"), item(150, "Down\tShift+Down"),
          item(151, "DOWN\tDown")}});
    menu.popups.push_back(size_popup());
    menu.popups.push_back(
        {"&Options",
         {item(111, "&ResetMargins"), item(114, "Save&Parameters"), item(112, "&FilePaths..."),
          item(108, "&Warnings"), item(109, "DebugFont&Success"), item(110, "DebugFontFai&l")}});
    platform::register_menu("Foliovue", std::move(menu));
}
