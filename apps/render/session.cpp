// The steps of a run, the wait for their paint, and the output at the end.
#include "apps/render/session.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/commands.h"
#include "core/state.h"
#include "dvi/links.h"
#include "dvi/outline.h"
#include "dvi/page_text.h"
#include "platform/image/glyph_pdf.h"
#include "platform/image/png_writer.h"
#include "platform/kernel.h"
#include "shell/page_image.h"
#include "shell/page_recording.h"
#include "shell/paper_resolution.h"

namespace render {

namespace {

// The pages asked for (the page shown when none were), counted from 1.
bool chosen_pages(const Options& options, std::vector<int>& pages, std::string& error) {
    // current_page counts from 0. Without --pages the list stays this one page; otherwise
    // resolve_pages clears it and fills in its own, or fails with `error` set.
    pages = {current_page + 1};
    return options.pages.empty() ||
           batch::resolve_pages(options.page_list, page_count, pages, error);
}

// The pages as one PDF of their glyphs, rules and figures, drawn as the
// window draws them.
void write_pdf(const Options& options, Outcome& outcome) {
    std::vector<int> pages;
    if (!chosen_pages(options, pages, outcome.text_error)) return;
    const paper_size paper = document_paper();
    platform::GlyphPdf pdf(options.output, paper.width_inches, paper.height_inches,
                           page_image_dpi());
    std::vector<int> file_pages;
    // The drawing calls count pages from 0, so "3,5" becomes {2, 4}. The list is completed first
    // because each record_page_image call gets all of it, not just the pages drawn so far.
    for (const int page : pages) file_pages.push_back(page - 1);
    platform::Surface image;  // one for every page: same size, allocated once
    for (const int page : pages) {
        const bool drawn =
            record_page_image(static_cast<int16>(page - 1), paper, image, pdf, file_pages);
        pdf.end_page();
        // A page that fails ends the work here, so finish() is reached only with every page drawn.
        if (!drawn) {
            outcome.text_error =
                "cannot draw page " + std::to_string(page) + " into " + options.output;
            return;
        }
    }
    record_outline(pdf, file_pages);
    if (!pdf.finish()) outcome.text_error = "cannot write " + options.output;
}

// Lines written to the file of -o, or to standard output without one.
void write_lines(const Options& options, Outcome& outcome,
                 const std::function<bool(std::FILE*)>& write) {
    std::FILE* out = options.output.empty() ? stdout : std::fopen(options.output.c_str(), "wbe");
    if (out == nullptr) {
        outcome.text_error = "cannot write " + options.output;
        return;
    }
    const bool written = write(out);
    // Buffered output can fail as late as this flush or close, so its result counts as well. The
    // call stands first in the condition so that the file is closed after a failed write too. When
    // `write` returned false it has set its own message, which this one must not replace.
    if ((out == stdout ? std::fflush(out) : std::fclose(out)) != 0 && written) {
        outcome.text_error =
            "cannot write " + (options.output.empty() ? "standard output" : options.output);
    }
}

// The text of the pages asked for, each followed by a form feed.
void write_text(const Options& options, Outcome& outcome) {
    std::vector<int> pages;
    // Settled before write_lines opens the file, since opening empties an existing one: a refused
    // page list leaves that file as it was.
    if (!chosen_pages(options, pages, outcome.text_error)) return;
    write_lines(options, outcome, [&pages](std::FILE* out) {
        for (const int page : pages) {
            page_text text;
            read_page_text(static_cast<int16>(page - 1), text);
            const std::string utf8 = text_string(text) + '\f';
            std::fwrite(utf8.data(), 1, utf8.size(), out);
        }
        return true;
    });
}

void write_outline(const Options& options, Outcome& outcome) {
    write_lines(options, outcome, [](std::FILE* out) {
        // The whole outline is listed, whatever --pages says. Entries count pages from 0, the
        // lines from 1.
        for (const outline_entry& entry : document_outline())
            std::fprintf(out, "%d %d %s\n", entry.level, entry.page + 1, entry.title.c_str());
        return true;
    });
}

// Each page drawn on its paper at the Size, its links' boxes in the paper's pixels.
void write_links(const Options& options, Outcome& outcome) {
    std::vector<int> pages;
    if (!chosen_pages(options, pages, outcome.text_error)) return;
    write_lines(options, outcome, [&](std::FILE* out) {
        const paper_size paper = document_paper();
        platform::Surface image;
        for (const int page : pages) {
            // page_links() takes no page number, so it has to be asked after this page is drawn
            // and before the next one is.
            if (!render_page_image(static_cast<int16>(page - 1), paper, image)) {
                outcome.text_error = "cannot draw page " + std::to_string(page);
                return false;
            }
            for (const page_link& link : page_links()) {
                const std::string target = (link.internal ? "#" : "") + link.target;
                // One line for each box: a link with two boxes gives two lines with the same
                // target.
                for (const page_link::box& box : link.boxes)
                    std::fprintf(out, "%d %d %d %d %d %s\n", page, box.left, box.top, box.right,
                                 box.bottom, target.c_str());
            }
        }
        return true;
    });
}

}  // namespace

void go_to_page(RenderHost& host, const std::string& page) {
    using Kind = platform::DialogStep::Kind;
    platform::DialogScript script{"GotoBox", {}};
    script.steps.push_back({Kind::SetText, control_entry, page, 0, 0, false});
    script.steps.push_back({Kind::Command, 1, "", 0, 0, false});
    // Queued before the command that opens the dialog, so that the script is already waiting for
    // it.
    host.queue_dialog(script);
    platform::menu_command(main_window, command_goto);
}

void queue_step(RenderHost& host, const Step& step) {
    switch (step.kind) {
        case StepKind::Size: {
            // The item must be one that size_command knows: its -1 for others would become 65535
            // as a WORD. The same holds for command_id below.
            const auto id = static_cast<WORD>(size_command(step.value));
            host.queue_action([id] { platform::menu_command(main_window, id); });
            break;
        }
        case StepKind::Page:
            // The page text is copied, as the action runs later and `step` may be gone by then.
            // The host is held by reference and must outlive its queue.
            host.queue_action([&host, page = step.value] { go_to_page(host, page); });
            break;
        case StepKind::PaperResolution:
            // Asked once the document is open: its profile may turn TeX's fonts off.
            host.queue_action(
                [] { choose_paper_resolution(main_window, paper_resolution(pdf_dpi)); });
            break;
        case StepKind::Command: {
            const auto id = static_cast<WORD>(command_id(step.value.c_str()));
            host.queue_action([id] { platform::menu_command(main_window, id); });
            break;
        }
    }
}

void after_paint(RenderHost& host, std::function<void()> then, int tries_left) {
    // With no tries left `then` runs even though a paint is still pending, so a window that keeps
    // asking for paints delays the run by a limited number of rounds, 100 by default.
    if (platform::window_paint_pending(main_window) && tries_left > 0) {
        // A held-back paint is due once the double-click time has passed.
        platform::advance_clock(static_cast<DWORD>(paint_delay > 0 ? paint_delay : 1));
        // The next look is a queued action rather than a loop, so control returns to the host in
        // between. The lambda is mutable because it moves `then` on to the next round.
        host.queue_action([&host, then = std::move(then), tries_left]() mutable {
            after_paint(host, std::move(then), tries_left - 1);
        });
        return;
    }
    then();
}

bool write_client(const std::string& path) {
    const platform::Window* window = platform::find_window(main_window);
    // A window that no longer exists gives false, which finish() reports like a failed write.
    return window != nullptr && platform::write_png(window->client, path);
}

void leave(Outcome& outcome) {
    // Set before the exit command: exit_status takes a run without it as one that ended too early.
    outcome.done = true;
    platform::menu_command(main_window, command_exit);
}

void finish(const Options& options, Outcome& outcome) {
    // Noted before leave() tells the window to exit, because exit_status needs the state from
    // before that.
    outcome.document_was_open = document_open != 0;
    // The first kind that applies wins: text, then outline, links and PDF. Without an open
    // document these write nothing; the window's picture is written even then.
    if (options.text) {
        if (outcome.document_was_open) write_text(options, outcome);
    } else if (options.outline) {
        if (outcome.document_was_open) write_outline(options, outcome);
    } else if (options.links) {
        if (outcome.document_was_open) write_links(options, outcome);
    } else if (writes_pdf(options)) {
        if (outcome.document_was_open) write_pdf(options, outcome);
    } else if (!write_client(options.output)) {
        std::fprintf(stderr, "foliovue-render: cannot write %s\n", options.output.c_str());
        outcome.image_failed = true;
    }
    leave(outcome);
}

std::vector<Step> take_start_steps(const Options& options) {
    // Works on a copy, and `step` marks the end of the leading steps taken over as start values.
    // Each leading Size overwrites the one before, so the last counts; a Size after any other step
    // stays in the list.
    std::vector<Step> steps = options.steps;
    auto step = steps.begin();
    for (; step != steps.end() && step->kind == StepKind::Size; ++step)
        start_size_index = static_cast<int16>(size_command(step->value) - first_size_command);
    // A plain number of at most four digits: as the Goto dialog reads it.
    constexpr std::size_t max_start_digits = 4;
    // Empty, signed or longer values are left for the Goto dialog. Four digits also keep the start
    // page within int16: 9999 becomes 9998, counted from 0.
    const auto plain_number = [](const std::string& text) {
        return !text.empty() && text.size() <= max_start_digits &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (step != steps.end() && step->kind == StepKind::Page && plain_number(step->value)) {
        start_page = static_cast<int16>(std::stoi(step->value) - 1);
        ++step;
    } else if (step == steps.end() && writes_png_pages(options)) {
        // The batch's first page, when the list says which it is.
        start_page = static_cast<int16>(options.page_list.front().first - 1);
    }
    // Drops what the start values already cover, so that it is not done twice: of Size, Page 12,
    // Command only the Command is left, with start_page at 11.
    steps.erase(steps.begin(), step);
    return steps;
}

int exit_status(const Outcome& outcome) {
    // Tested first, since the other fields describe a run that came to its end.
    if (!outcome.done) {
        std::fprintf(stderr, "foliovue-render: the viewer ended before the last step\n");
        return 1;
    }
    if (outcome.list_refused) return 2;
    // No message here, as finish() has already printed one for the picture.
    if (outcome.image_failed) return 1;
    if (!outcome.text_error.empty()) {
        std::fprintf(stderr, "foliovue-render: %s\n", outcome.text_error.c_str());
        return 1;
    }
    // Without an open document the run fails, even when the window's picture was written.
    return outcome.document_was_open ? 0 : 1;
}

}  // namespace render
