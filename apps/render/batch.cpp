// The batch's pages shown one after the other through the Goto dialog, each
// written once its paint is done, in this process or in a forked one.
#include "apps/render/batch.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "apps/render/page_list.h"
#include "core/state.h"
#include "fonts/font_making.h"
#include "platform/host.h"

namespace render {

namespace {

void write_batch_page(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch,
                      std::size_t index);

// The page is shown through the Goto dialog, unless it is already the page
// shown, and written once its paint is done. Each page is its own action of
// the host's loop, so that a long list, a page repeated thousands of times
// included, never deepens the stack.
void show_batch_page(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch,
                     std::size_t index) {
    const int page = batch.pages[batch.mine[index]];
    if (page != current_page + 1) go_to_page(host, std::to_string(page));
    host.queue_action([&host, &options, &outcome, &batch, index] {
        after_paint(host, [&host, &options, &outcome, &batch, index] {
            write_batch_page(host, options, outcome, batch, index);
        });
    });
}

// Batch mode: this process's page `index` is shown, its paint done; write
// it, then queue the next.
void write_batch_page(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch,
                      std::size_t index) {
    // A page that failed closed the document; its box says why.
    outcome.document_was_open = document_open != 0;
    if (!outcome.document_was_open) return leave(outcome);
    const std::size_t place = batch.mine[index];
    const int page = batch.pages[place];
    const std::string path = batch::output_name(options.pattern, page);
    const bool written = write_client(path);
    batch.reports.say(place, written);
    batch.reports.collect(false);
    if (!written) {
        outcome.image_failed = true;
        return leave(outcome);
    }
    if (index + 1 >= batch.mine.size()) return leave(outcome);
    show_batch_page(host, options, outcome, batch, index + 1);
}

// Without --jobs: a process for each core this process may run on, but none
// started for fewer than this many pages, as a process costs more than a few
// small pages take to draw.
constexpr long min_pages_per_process = 4;

long default_jobs(std::size_t pages) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const long usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    const long worth_it = static_cast<long>(pages) / min_pages_per_process;
    return std::clamp(std::min(usable, worth_it), 1L, max_jobs);
}

// The places `share`, `share` + `jobs`, ... of the list.
void add_share(std::size_t length, long share, long jobs, std::vector<std::size_t>& mine) {
    for (auto i = static_cast<std::size_t>(share); i < length; i += static_cast<std::size_t>(jobs))
        mine.push_back(i);
}

// The pages shared among `jobs` processes, the others forked from this one
// with the document loaded, so that they share its fonts and decoded glyphs
// and none loads it again. A share whose process cannot start stays here.
void share_pages(long jobs, Batch& batch) {
    std::vector<long> shares_here = {0};
    // A thread does not survive a fork; fonts and figures still being made
    // are waited for.
    settle_font_making();
    platform::settle_background_jobs();
    std::fflush(nullptr);
    for (long k = 1; k < jobs; ++k) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            shares_here.push_back(k);
            continue;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            batch.workers.clear();
            batch.reports.become_worker(ends[1]);
            shares_here = {k};
            break;
        }
        if (pid < 0) {
            close(ends[0]);
            close(ends[1]);
            shares_here.push_back(k);
        } else {
            close(ends[1]);
            batch.reports.add_worker(ends[0]);
            batch.workers.push_back(pid);
        }
    }
    std::sort(shares_here.begin(), shares_here.end());
    for (const long share : shares_here) add_share(batch.pages.size(), share, jobs, batch.mine);
}

}  // namespace

void start_batch(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch) {
    outcome.document_was_open = document_open != 0;
    if (!outcome.document_was_open) return leave(outcome);
    std::string error;
    if (!batch::resolve_pages(options.page_list, page_count, batch.pages, error)) {
        std::fprintf(stderr, "foliovue-render: %s\n", error.c_str());
        outcome.list_refused = true;
        return leave(outcome);
    }
    if (batch.pages.empty()) return leave(outcome);
    // A page counter as other batch tools print it: "[1] [2] [3]".
    batch.reports.begin(batch.pages, options.pattern, !options.quiet && batch.pages.size() > 1);
    const long jobs = options.jobs > 0 ? options.jobs : default_jobs(batch.pages.size());
    share_pages(std::min(jobs, static_cast<long>(batch.pages.size())), batch);
    show_batch_page(host, options, outcome, batch, 0);
}

int wait_for_workers(Batch& batch, int status) {
    batch.reports.collect(true);
    for (const pid_t pid : batch.workers) {
        int wait_status = 0;
        const int worker_status = waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)
                                      ? WEXITSTATUS(wait_status)
                                      : 1;
        status = std::max(status, worker_status);
    }
    return status;
}

}  // namespace render
