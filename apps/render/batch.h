// The batch mode: every page of the list as its own PNG file, the pages
// shared among processes forked once the document is loaded.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <vector>

#include "apps/render/batch_reports.h"
#include "apps/render/options.h"
#include "apps/render/session.h"

namespace render {

// The pages of the list, and the places in it of those this process writes.
struct Batch {
    std::vector<int> pages;
    std::vector<std::size_t> mine;
    std::vector<pid_t> workers;  // the processes started for the other shares
    PageReports reports;
};

// Batch mode, once the steps are done: the page list is checked against the
// document, the pages shared among the processes, and the first of this
// process's pages shown.
void start_batch(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch);

// The other shares' reports said and their processes waited for; the worst
// status wins.
int wait_for_workers(Batch& batch, int status);

}  // namespace render
