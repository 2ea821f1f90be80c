// The accelerator table: the keys that send the page, scroll and desktop commands.
#include "core/commands.h"
#include "core/names.h"
#include "platform/resources.h"
#include "shell/resources/foliovue_resources.h"

namespace {

// Names for the flags in the rows below, where position decides the meaning: key, Shift, command,
// Control, Alt. All three are plain true, so the compiler would accept control in the second place
// and the row would then ask for Shift.
constexpr bool shift = true;
constexpr bool control = true;
// Alt comes last, so a row that uses it has to spell out false for Control first, as the two rows
// for Back and Forward do.
constexpr bool alt = true;

}  // namespace

// The key names shown in the menu are only label text, so a key changed here has to be changed in
// register_foliovue_menu too.
void register_foliovue_accelerators() {
    // A key may have several rows as long as the modifiers differ: VK_LEFT alone moves a page
    // step, with Shift a line step, and with Alt goes back. No two rows share both key and
    // modifiers, and a new row should keep it so. Several keys may send one command, as Page Up,
    // Backspace, P and Shift+Space all send command_prior.
    platform::register_accelerators(
        program_name, {
                          {VK_NEXT, false, command_next},
                          {VK_PRIOR, false, command_prior},
                          {VK_HOME, false, command_first_page},
                          {VK_END, false, command_last_page},
                          {VK_LEFT, true, command_left_line},
                          {VK_LEFT, false, command_left_page},
                          {VK_RIGHT, true, command_right_line},
                          {VK_RIGHT, false, command_right_page},
                          {VK_UP, true, command_up_line},
                          {VK_UP, false, command_up_page},
                          {VK_DOWN, true, command_down_line},
                          {VK_DOWN, false, command_down_page},
                          // The keys of today's desktop viewers, on keys not used above.
                          {VK_SPACE, false, command_next},
                          {VK_SPACE, shift, command_prior},
                          {VK_BACK, false, command_prior},
                          {'N', false, command_next},
                          {'P', false, command_prior},
                          {'O', false, command_open, control},
                          {'G', false, command_goto, control},
                          {'L', false, command_page_box, control},
                          {'Q', false, command_exit, control},
                          {'Q', false, command_exit},
                          {VK_F5, false, command_reload},
                          {'R', false, command_reload, control},
                          // "+" is typed with Shift on some keyboards, without on others.
                          {VK_ADD, false, command_larger_size},
                          {VK_ADD, shift, command_larger_size},
                          {VK_SUBTRACT, false, command_smaller_size},
                          {VK_SUBTRACT, shift, command_smaller_size},
                          // Find, Copy and Print.
                          {'F', false, command_find, control},
                          {VK_F3, false, command_find_next},
                          {VK_F3, shift, command_find_previous},
                          {'C', false, command_copy, control},
                          {'P', false, command_print, control},
                          // Back from a jump and forward again, as in a browser.
                          {VK_LEFT, false, command_back, false, alt},
                          {VK_RIGHT, false, command_forward, false, alt},
                      });
}
