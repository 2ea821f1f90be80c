// Starting another program: its arguments go to it as they are, with no shell
// to interpret blanks, quotes or other characters in them.
#include <spawn.h>
#include <sys/wait.h>

#include "platform/kernel.h"

extern char** environ;

bool spawn_program(const std::vector<std::string>& arguments) {
    // Programs started earlier that have ended are reaped here.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (arguments.empty() || arguments[0].empty()) return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
}
