#include "fonts/font_making.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "fonts/tex_fonts.h"
#include "platform/kernel.h"

extern char** environ;

namespace {

constexpr int poll_interval_ms = 5;
constexpr int log_tail_lines = 6;
constexpr const char* output_file = "mktexpk.out";
constexpr const char* log_file = "mktexpk.log";

// Font names come from the document and go to mktexpk on its command line:
// only names kpathsea itself would hand it are made (letters, digits and
// ". _ + -", not starting with "-" or "."), so no name can pass for an option
// or reach outside the font directories.
bool safe_font_name(const std::string& name) {
    if (name.empty() || name[0] == '-' || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '+' || c == '-';
    });
}

struct job {
    std::string name;
    int dpi = 0;
    int rank = 0;
    font_job_state state = font_job_state::waiting;
    pid_t pid = 0;
    std::filesystem::path scratch;
    std::string path;
    std::string log_tail;
    // Taken on the queueing thread: kpathsea changes the environment there
    // (putenv), so the runner thread must never read `environ` or PATH itself.
    std::vector<std::string> environment;
    std::string program;
    std::string scratch_base;
};

int worker_count() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

std::string last_lines(const std::filesystem::path& file, int count) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        if (static_cast<int>(lines.size()) > count) lines.erase(lines.begin());
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The environment of a run: no missfont.log, temporary files in the scratch
// directory (filled in at the spawn), Type 1 fonts rasterised by ps2pk
// (Debian's gsftopk lacks render.ps).
std::vector<std::string> run_environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("MISSFONT_LOG=", 0) == 0 || entry.rfind("TMPDIR=", 0) == 0 ||
            entry.rfind("ps_to_pk=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("MISSFONT_LOG=0");
    env.push_back("ps_to_pk=ps2pk");
    return env;
}

// What a job needs of the process's environment, read now, on the thread
// that queues it.
void take_environment(job& j) {
    j.environment = run_environment();
    j.program = program_path("mktexpk");
    const char* base = std::getenv("TMPDIR");
    j.scratch_base = base != nullptr && *base != '\0' ? base : "/tmp";
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// mktexpk --mfmode cx --bdpi 300 --mag DPI/300 --dpi DPI NAME, in its own
// process group so that an abort reaches METAFONT too.
bool spawn(job& j) {
    std::string scratch = j.scratch_base + "/foliovue-mktexpk-XXXXXX";
    if (mkdtemp(scratch.data()) == nullptr) return false;
    j.scratch = scratch;
    const std::string dpi = std::to_string(j.dpi);
    std::vector<std::string> args = {"mktexpk",
                                     "--mfmode",
                                     tex_mode,
                                     "--bdpi",
                                     std::to_string(tex_base_dpi),
                                     "--mag",
                                     dpi + "/" + std::to_string(tex_base_dpi),
                                     "--dpi",
                                     dpi,
                                     j.name};
    std::vector<std::string> env = j.environment;
    env.push_back("TMPDIR=" + j.scratch.string());
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = (j.scratch / output_file).string();
    const std::string log = (j.scratch / log_file).string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, j.scratch.c_str());
    // Nothing else of ours, whoever opened it without close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int failed =
        posix_spawn(&j.pid, j.program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return failed == 0;
}

void remove_scratch(job& j) {
    std::error_code ignored;
    if (!j.scratch.empty()) std::filesystem::remove_all(j.scratch, ignored);
    j.scratch.clear();
}

// The last line of mktexpk's standard output names the file it made.
void finish(job& j, int status) {
    j.pid = 0;
    const std::string made = last_lines(j.scratch / output_file, 1);
    std::string path = made.empty() ? "" : made.substr(0, made.size() - 1);
    struct stat info;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !path.empty() &&
                    stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        j.state = font_job_state::made;
        j.path = path;
    } else {
        j.state = font_job_state::failed;
        j.log_tail = last_lines(j.scratch / log_file, log_tail_lines);
    }
    remove_scratch(j);
}

// The jobs and the thread that runs them; the window's thread only asks.
class maker {
public:
    ~maker() { abort(); }

    void queue(const char* name, int dpi, int rank) {
        std::lock_guard<std::mutex> lock(mutex);
        if (job* j = find(name, dpi)) {
            if (rank < j->rank) j->rank = rank;
            return;
        }
        job j;
        j.name = name;
        j.dpi = dpi;
        j.rank = rank;
        if (!safe_font_name(j.name)) {
            j.state = font_job_state::failed;
            j.log_tail = "The font's name is not one that mktexpk is given.";
            jobs.push_back(std::move(j));
            return;
        }
        take_environment(j);
        jobs.push_back(std::move(j));
        if (!runner.joinable()) {
            stopping = false;
            runner = std::thread([this] { run(); });
        }
        changed.notify_all();
    }

    font_job_state state(const char* name, int dpi) {
        std::lock_guard<std::mutex> lock(mutex);
        const job* j = find(name, dpi);
        return j != nullptr ? j->state : font_job_state::none;
    }

    std::string path(const char* name, int dpi, bool log) {
        std::lock_guard<std::mutex> lock(mutex);
        const job* j = find(name, dpi);
        if (j == nullptr) return "";
        return log ? j->log_tail : j->path;
    }

    bool done(bool all) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const job& j : jobs) {
            if ((all || j.rank == 0) && font_job_pending(j.state)) return false;
        }
        return true;
    }

    void wait(int ms) {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait_for(lock, std::chrono::milliseconds(ms));
    }

    std::string progress() {
        std::lock_guard<std::mutex> lock(mutex);
        int total = 0;
        int finished_count = 0;
        const job* shown = nullptr;
        for (const job& j : jobs) {
            ++total;
            if (!font_job_pending(j.state)) ++finished_count;
            if (j.state == font_job_state::running && (shown == nullptr || j.rank < shown->rank))
                shown = &j;
        }
        if (shown == nullptr) return "";
        char text[160];
        std::snprintf(text, sizeof text, "Making fonts: %d of %d, %s at %d dpi", finished_count + 1,
                      total, shown->name.c_str(), shown->dpi);
        return text;
    }

    // Every job ended, then the runner stopped; what the jobs made is kept.
    void settle() {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [this] {
                return std::none_of(jobs.begin(), jobs.end(),
                                    [](const job& j) { return font_job_pending(j.state); });
            });
            stopping = true;
            changed.notify_all();
        }
        if (runner.joinable()) runner.join();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
    }

    void abort() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            changed.notify_all();
        }
        if (runner.joinable()) runner.join();
        std::lock_guard<std::mutex> lock(mutex);
        jobs.clear();
    }

private:
    job* find(const char* name, int dpi) {
        for (job& j : jobs) {
            if (j.dpi == dpi && j.name == name) return &j;
        }
        return nullptr;
    }

    // The waiting job of the smallest rank; a later rank waits until every job
    // of the smaller ones has ended, so that none of its runs takes a core
    // from the page about to be shown.
    job* next_waiting() {
        job* best = nullptr;
        int busiest_rank = -1;
        for (job& j : jobs) {
            if (j.state == font_job_state::running && (busiest_rank < 0 || j.rank < busiest_rank))
                busiest_rank = j.rank;
            if (j.state == font_job_state::waiting && (best == nullptr || j.rank < best->rank))
                best = &j;
        }
        if (best != nullptr && busiest_rank >= 0 && best->rank > busiest_rank) return nullptr;
        return best;
    }

    void run() {
        const int workers = worker_count();
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            int running = 0;
            for (job& j : jobs) {
                if (j.state != font_job_state::running) continue;
                int status = 0;
                if (waitpid(j.pid, &status, WNOHANG) == j.pid) {
                    finish(j, status);
                    finished.notify_all();
                } else {
                    ++running;
                }
            }
            while (running < workers) {
                job* j = next_waiting();
                if (j == nullptr) break;
                if (spawn(*j)) {
                    j->state = font_job_state::running;
                    ++running;
                } else {
                    j->state = font_job_state::failed;
                    j->log_tail = "mktexpk could not be started\n";
                    remove_scratch(*j);
                    finished.notify_all();
                }
            }
            // Idle until queued or stopped; while runs go on, their ends are polled.
            if (running == 0 && next_waiting() == nullptr) {
                changed.wait(lock);
            } else {
                changed.wait_for(lock, std::chrono::milliseconds(poll_interval_ms));
            }
        }
        for (job& j : jobs) {
            if (j.state != font_job_state::running) continue;
            kill(-j.pid, SIGKILL);
            int status = 0;
            waitpid(j.pid, &status, 0);
            j.pid = 0;
            j.state = font_job_state::failed;
            remove_scratch(j);
        }
        finished.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;   // new jobs, or stop
    std::condition_variable finished;  // a job came to its end
    std::vector<job> jobs;
    std::thread runner;
    bool stopping = false;
};

maker& the_maker() {
    static maker m;
    return m;
}

}  // namespace

void queue_font_making(const char* name, int dpi, int rank) {
    the_maker().queue(name, dpi, rank);
}

font_job_state font_job(const char* name, int dpi) {
    return the_maker().state(name, dpi);
}

std::string font_job_path(const char* name, int dpi) {
    return the_maker().path(name, dpi, false);
}

std::string font_job_log_tail(const char* name, int dpi) {
    return the_maker().path(name, dpi, true);
}

bool font_making_done(bool all) {
    return the_maker().done(all);
}

void wait_for_font_jobs(int ms) {
    the_maker().wait(ms);
}

std::string font_making_progress() {
    return the_maker().progress();
}

void settle_font_making() {
    the_maker().settle();
}

void abort_font_making() {
    the_maker().abort();
}
