// Starting another program: its arguments go to it as they are, with no shell
// to interpret blanks, quotes or other characters in them.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/kernel.h"

extern char** environ;

std::string program_path(const char* name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return name;
}

bool spawn_program(const std::vector<std::string>& arguments) {
    // Programs started earlier that have ended are reaped here.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (arguments.empty() || arguments[0].empty()) return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The program gets standard input, output and error and nothing else of
    // ours: descriptors a library or our own parent left without close-on-exec
    // included.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    const bool closes = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
    pid_t child = 0;
    const bool started =
        closes && posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}
