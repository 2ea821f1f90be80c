#include "dvi/ghostscript.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/kernel.h"

extern char** environ;

int figure_time_limit_ms = 5000;

namespace {

constexpr const char* ghostscript_program = "gs";
constexpr long reap_pause_ns = 2 * 1000 * 1000;
constexpr std::size_t ppm_header_slack = 4096;  // with gs's comment line
// How often a run that may be asked to stop looks.
constexpr long long stop_check_ms = 50;

// The monotonic clock keeps the deadline right when the system time is changed.
long long now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// -dSAFER still lets a program read, write and delete files in gs's
// temporary folder, so each run gets an empty one of its own, removed after
// it with whatever the program left there.
class private_folder {
public:
    explicit private_folder(const std::string& base) {
        std::string pattern = base + "/foliovue-gs-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~private_folder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    private_folder(const private_folder&) = delete;
    private_folder& operator=(const private_folder&) = delete;
    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

constexpr const char* temporary_folder_variables[] = {"TMPDIR", "TEMP", "TMP"};

bool is_variable(const char* entry, std::string_view name) {
    return std::strncmp(entry, name.data(), name.size()) == 0 && entry[name.size()] == '=';
}

// The environment without GS_OPTIONS, which could undo -dSAFER, and
// without the temporary folder variables, which each run sets to its own.
std::vector<std::string> inherited_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        bool replaced = is_variable(*e, "GS_OPTIONS");
        for (const char* name : temporary_folder_variables)
            replaced = replaced || is_variable(*e, name);
        if (!replaced) env.emplace_back(*e);
    }
    return env;
}

std::vector<std::string> run_environment(const ghostscript_setting& setting,
                                         const std::string& folder) {
    std::vector<std::string> env = setting.environment;
    for (const char* name : temporary_folder_variables)
        env.push_back(std::string(name) + "=" + folder);
    return env;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A write to the pipe of a gs that has already quit must not end us.
void ignore_broken_pipes() {
    struct sigaction current {};
    sigaction(SIGPIPE, nullptr, &current);
    // Only the default action is replaced, so a handler set elsewhere stays. The change holds for
    // the whole process and is not undone; a write to a closed pipe then fails with EPIPE.
    if (current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, nullptr);
    }
}

struct child_pipes {
    int to_child[2] = {-1, -1};
    int from_child[2] = {-1, -1};
    int messages[2] = {-1, -1};
    ~child_pipes() {
        for (int fd :
             {to_child[0], to_child[1], from_child[0], from_child[1], messages[0], messages[1]})
            if (fd >= 0) close(fd);
    }
};

// Resetting to -1 keeps the destructor from closing a number that may since belong to another
// file.
void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// The next number of a PPM header, past white space and # comments.
bool header_number(const std::string& out, std::size_t& at, int* value) {
    for (;;) {
        while (at < out.size() && std::isspace(static_cast<unsigned char>(out[at]))) ++at;
        if (at >= out.size() || out[at] != '#') break;
        while (at < out.size() && out[at] != '\n') ++at;
    }
    // Digits stop once v reaches 1000000, so the largest result is 9999999, which fits an int.
    long long v = 0;
    const std::size_t start = at;
    while (at < out.size() && std::isdigit(static_cast<unsigned char>(out[at])) && v < 1000000)
        v = v * 10 + (out[at++] - '0');
    *value = static_cast<int>(v);
    return at > start;
}

// "P6 width height 255" and the pixels, or null.
std::optional<rgb_raster> parse_ppm(const std::string& out, int width, int height) {
    std::size_t at = 2;
    int w = 0, h = 0, maxval = 0;
    if (out.compare(0, 2, "P6") != 0 || !header_number(out, at, &w) ||
        !header_number(out, at, &h) || !header_number(out, at, &maxval) || w != width ||
        h != height || maxval != 255)
        return std::nullopt;
    const std::size_t start = at + 1;  // one white space after the header
    const std::size_t size = static_cast<std::size_t>(w) * h * 3;
    // Exactly one page: a second one is more than the figure.
    if (out.size() < start || out.size() - start != size) return std::nullopt;
    rgb_raster r;
    r.width = w;
    r.height = h;
    r.rgb.assign(out.begin() + static_cast<long>(start),
                 out.begin() + static_cast<long>(start + size));
    return r;
}

bool write_whole(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

void keep_message_bytes(const ghostscript_options& options, const char* bytes, std::size_t n) {
    const std::string& kept = *options.messages;
    const std::size_t room =
        options.most_message_bytes - std::min(options.most_message_bytes, kept.size());
    options.messages->append(bytes, std::min(room, n));
}

// Runs gs with the device on the program and returns its standard output
// (up to most_output bytes), or null when gs could not start, failed or took
// longer than time_limit_ms.
std::optional<std::string> run_device(const char* device, const std::string& program, int width,
                                      int height, int time_limit_ms,
                                      const ghostscript_options& options, std::size_t most_output) {
    ignore_broken_pipes();
    const ghostscript_setting read_now =
        options.setting ? ghostscript_setting{} : ghostscript_setting_now();
    const ghostscript_setting& setting = options.setting ? *options.setting : read_now;
    const private_folder folder(setting.temporary_base);
    if (!folder.made()) return std::nullopt;
    child_pipes p;
    if (pipe2(p.to_child, O_CLOEXEC) != 0 || pipe2(p.from_child, O_CLOEXEC) != 0)
        return std::nullopt;
    const bool keep_messages = options.messages != nullptr;
    if (keep_messages && pipe2(p.messages, O_CLOEXEC) != 0) return std::nullopt;
    const std::string size = "-g" + std::to_string(width) + "x" + std::to_string(height);
    char resolution[64];
    std::snprintf(resolution, sizeof resolution, "-r%.6g", options.dots_per_inch);
    const char* const alpha = options.anti_aliased ? "4" : "1";
    const std::string text_alpha = std::string("-dTextAlphaBits=") + alpha;
    const std::string graphics_alpha = std::string("-dGraphicsAlphaBits=") + alpha;
    const std::string device_option = std::string("-sDEVICE=") + device;
    const char* const args[] = {ghostscript_program,
                                "-dSAFER",
                                "-dBATCH",
                                "-dNOPAUSE",
                                "-q",
                                device_option.c_str(),
                                resolution,
                                size.c_str(),
                                text_alpha.c_str(),
                                graphics_alpha.c_str(),
                                "-sstdout=%stderr",
                                "-sOutputFile=%stdout",
                                "-",
                                nullptr};
    // gs reads a program from a file about twice as fast as from its
    // standard input: the file lies in the run's own folder.
    const std::string program_file = folder.path() + "/page.ps";
    if (options.program_from_file && !write_whole(program_file, program)) return std::nullopt;
    const std::string no_input;
    const std::string& input = options.program_from_file ? no_input : program;
    std::vector<const char*> argv(std::begin(args), std::end(args));
    if (options.program_from_file) argv[argv.size() - 2] = program_file.c_str();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, p.to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, p.from_child[1], STDOUT_FILENO);
    if (keep_messages)
        posix_spawn_file_actions_adddup2(&actions, p.messages[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing else of ours, whoever opened it without close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::vector<std::string> env_strings = run_environment(setting, folder.path());
    std::vector<char*> env = pointers_to(env_strings);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, setting.program.c_str(), &actions, nullptr,
                                    const_cast<char* const*>(argv.data()), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    close_fd(p.to_child[0]);
    close_fd(p.from_child[1]);
    close_fd(p.messages[1]);
    fcntl(p.to_child[1], F_SETFL, O_NONBLOCK);
    if (input.empty()) close_fd(p.to_child[1]);

    const long long deadline = now_ms() + time_limit_ms;
    std::string out;
    std::size_t written = 0;
    bool finished = false, timed_out = false;
    char buffer[65536];
    while (!finished) {
        const long long left = deadline - now_ms();
        if (left <= 0 || options.stop.stop_requested()) {
            timed_out = true;
            break;
        }
        // The messages are read while gs runs, so that a program that
        // writes much of them never stalls on a full pipe.
        pollfd fds[3] = {
            {p.from_child[0], POLLIN, 0}, {p.messages[0], POLLIN, 0}, {p.to_child[1], POLLOUT, 0}};
        const nfds_t count = p.to_child[1] >= 0 ? 3 : 2;
        const long long wait = options.stop.stop_possible() ? std::min(left, stop_check_ms) : left;
        if (poll(fds, count, static_cast<int>(wait)) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(p.messages[0], buffer, sizeof buffer);
            if (n > 0) {
                keep_message_bytes(options, buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                close_fd(p.messages[0]);
            }
        }
        if (count == 3 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(p.to_child[1], input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) close_fd(p.to_child[1]);
            if (written == input.size()) close_fd(p.to_child[1]);
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(p.from_child[0], buffer, sizeof buffer);
            if (n > 0) {
                out.append(buffer, static_cast<std::size_t>(n));
                if (out.size() > most_output) break;  // more than one page: not ours to draw
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                finished = true;
            }
        }
    }
    // Its output closed, gs may still run (a program can close its own
    // standard output and go on): it gets what is left of its time.
    int status = 0;
    bool reaped = false;
    while (finished && !reaped && now_ms() < deadline && !options.stop.stop_requested()) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) {
            reaped = true;
        } else {
            const timespec pause{0, reap_pause_ns};
            nanosleep(&pause, nullptr);
        }
    }
    if (!reaped) {
        timed_out = timed_out || finished;
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // What is left of the messages once gs has ended: its end of the pipe
    // is closed, so the reads come to an end.
    if (keep_messages && p.messages[0] >= 0) {
        fcntl(p.messages[0], F_SETFL, O_NONBLOCK);
        for (;;) {
            const ssize_t n = read(p.messages[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            keep_message_bytes(options, buffer, static_cast<std::size_t>(n));
        }
    }
    if (timed_out || !finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

}  // namespace

ghostscript_setting ghostscript_setting_now() {
    ghostscript_setting s;
    s.program = program_path(ghostscript_program);
    s.environment = inherited_environment();
    const char* base = std::getenv("TMPDIR");
    s.temporary_base = base != nullptr && *base == '/' ? base : "/tmp";
    return s;
}

std::optional<rgb_raster> run_ghostscript(const std::string& program, int width, int height,
                                          int time_limit_ms) {
    return run_ghostscript(program, width, height, time_limit_ms, ghostscript_options{});
}

std::optional<rgb_raster> run_ghostscript(const std::string& program, int width, int height,
                                          int time_limit_ms, const ghostscript_options& options) {
    const std::size_t most = static_cast<std::size_t>(width) * height * 3 + ppm_header_slack;
    const std::optional<std::string> out =
        run_device("ppmraw", program, width, height, time_limit_ms, options, most);
    if (!out) return std::nullopt;
    return parse_ppm(*out, width, height);
}

std::optional<painted_extent> ghostscript_painted_extent(const std::string& program, int width,
                                                         int height, int time_limit_ms) {
    return ghostscript_painted_extent(program, width, height, time_limit_ms, ghostscript_options{});
}

std::optional<painted_extent> ghostscript_painted_extent(const std::string& program, int width,
                                                         int height, int time_limit_ms,
                                                         ghostscript_options options) {
    std::string messages;
    options.messages = &messages;
    // Anti-aliased, gs reaches a pixel beyond what a shape covers.
    options.anti_aliased = false;
    if (!run_device("bbox", program, width, height, time_limit_ms, options, 0)) return std::nullopt;
    return read_painted_extent(messages, width, height);
}

std::optional<painted_extent> read_painted_extent(const std::string& report, int width,
                                                  int height) {
    static constexpr std::string_view tag = "%%HiResBoundingBox:";
    const std::size_t at = report.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    painted_extent e;
    if (std::sscanf(report.c_str() + at + tag.size(), "%lf %lf %lf %lf", &e.left, &e.bottom,
                    &e.right, &e.top) != 4)
        return std::nullopt;
    for (double* d : {&e.left, &e.bottom, &e.right, &e.top})
        if (!std::isfinite(*d)) return std::nullopt;
    // gs cuts the extent to the page; a program's own line may not.
    e.left = std::clamp(e.left, 0.0, static_cast<double>(width));
    e.right = std::clamp(e.right, 0.0, static_cast<double>(width));
    e.bottom = std::clamp(e.bottom, 0.0, static_cast<double>(height));
    e.top = std::clamp(e.top, 0.0, static_cast<double>(height));
    return e;
}
