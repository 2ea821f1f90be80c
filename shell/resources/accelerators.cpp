#include "platform/resources.h"
#include "shell/resources/foliovue_resources.h"

void register_foliovue_accelerators() {
    platform::register_accelerators("Foliovue", {
                                                    {VK_NEXT, false, 140},
                                                    {VK_PRIOR, false, 141},
                                                    {VK_HOME, false, 142},
                                                    {VK_END, false, 143},
                                                    {VK_LEFT, true, 144},
                                                    {VK_LEFT, false, 145},
                                                    {VK_RIGHT, true, 146},
                                                    {VK_RIGHT, false, 147},
                                                    {VK_UP, true, 148},
                                                    {VK_UP, false, 149},
                                                    {VK_DOWN, true, 150},
                                                    {VK_DOWN, false, 151},
                                                });
}
