// The registry of resources, looked up by name without regard to case.
#include "platform/resources.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/text.h"

namespace platform {

namespace {

// Each resource type gets a map of its own, so a menu and an icon may share a name. The map is
// made on first use, so registering works even during static initialisation.
template <typename T>
std::map<std::string, T>& registry() {
    static std::map<std::string, T> entries;
    return entries;
}

// The returned pointer leads into the map and stays valid as other names are added, since std::map
// doesn't move its entries.
template <typename T>
const T* lookup(const std::string& name) {
    auto& entries = registry<T>();
    auto it = entries.find(folded(name));
    return it == entries.end() ? nullptr : &it->second;
}

}  // namespace

// Registering a name again, in whatever case, replaces the contents in place, so a pointer found
// earlier then shows the new menu.
void register_menu(const std::string& name, MenuResource menu) {
    registry<MenuResource>()[folded(name)] = std::move(menu);
}
void register_accelerators(const std::string& name, std::vector<AcceleratorResource> table) {
    registry<std::vector<AcceleratorResource>>()[folded(name)] = std::move(table);
}
void register_dialog(const std::string& name, DialogResource dialog) {
    registry<DialogResource>()[folded(name)] = std::move(dialog);
}
void register_icon(const std::string& name, IconResource icon) {
    registry<IconResource>()[folded(name)] = std::move(icon);
}

const MenuResource* find_menu(const std::string& name) {
    return lookup<MenuResource>(name);
}
const std::vector<AcceleratorResource>* find_accelerators(const std::string& name) {
    return lookup<std::vector<AcceleratorResource>>(name);
}
const DialogResource* find_dialog(const std::string& name) {
    return lookup<DialogResource>(name);
}
const IconResource* find_icon(const std::string& name) {
    return lookup<IconResource>(name);
}

}  // namespace platform
