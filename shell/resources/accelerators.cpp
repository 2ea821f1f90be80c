// The accelerator table: the keys that send the page and scroll commands.
#include "core/commands.h"
#include "core/names.h"
#include "platform/resources.h"
#include "shell/resources/foliovue_resources.h"

void register_foliovue_accelerators() {
    platform::register_accelerators(program_name, {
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
                                                      {VK_LEFT, false, command_back, true},
                                                  });
}
