// What the batch's processes say of their pages, said on standard error once
// and in the list's order, as one process alone would say it.
#pragma once

#include <cstddef>
#include <vector>

#include "apps/render/page_list.h"

namespace render {

class PageReports {
public:
    // The list's pages (kept by the caller) and where they are written;
    // `counter` prints "[1] [2] [3]" as the pages are written.
    void begin(const std::vector<int>& pages, const batch::OutputPattern& pattern, bool counter);
    // In the first process, before a fork: the read end of the new worker's pipe.
    void add_worker(int read_end);
    // In a worker, after the fork: its reports go through `write_end`.
    void become_worker(int write_end);
    // This process's page at `place` of the list, written or not.
    void say(std::size_t place, bool written);
    // The workers' reports read and said: those waiting, or with `wait` all
    // until every worker has closed its pipe.
    void collect(bool wait);

private:
    enum class State : unsigned char { unknown, written, failed };
    void record(std::size_t place, bool written);
    void say_ready();
    bool read_ready(int timeout_ms);

    const std::vector<int>* pages_ = nullptr;
    batch::OutputPattern pattern_;
    bool counter_ = false;
    std::vector<State> states_;
    std::size_t said_ = 0;  // the places before it are said
    bool stopped_ = false;  // a failure is said; one process would have stopped there
    std::vector<int> workers_;
    int to_parent_ = -1;
};

}  // namespace render
