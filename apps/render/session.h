// One run of the viewer on the headless host, worked as a user works it: the
// steps queued as menu commands and the Goto dialog, each paint waited for,
// and at the end the picture, the text or the PDF written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/render/options.h"
#include "core/messages.h"
#include "platform/headless/headless_host.h"

namespace render {

// The headless host, writing each box on standard error as the program shows
// it, unless the program already did.
class RenderHost : public platform::HeadlessHost {
public:
    // The document is read once, at the open: a rewrite during the run changes
    // nothing, and every page is of the same version.
    bool watches_files() override { return false; }
    void box_opened(platform::MessageBoxState& box) override {
        if (!take_box_mirrored()) write_box_line(box.caption.c_str(), box.text.c_str());
        HeadlessHost::box_opened(box);
    }
};

struct Outcome {
    bool done = false;
    bool document_was_open = false;
    bool image_failed = false;
    bool list_refused = false;
    std::string text_error;
};

// Leading Sizes, and a page number after them, become where the document
// opens; the steps left are returned. The window reached is the same as by
// the menu and the Goto dialog after the open, without loading the document
// twice or drawing a page on the way.
std::vector<Step> take_start_steps(const Options& options);
void queue_step(RenderHost& host, const Step& step);
// The Goto dialog worked as a user would: the page number typed, then OK. The
// script is handed over with its own Goto, so that a Goto sent earlier by
// --command cannot take it.
void go_to_page(RenderHost& host, const std::string& page);

constexpr int paint_tries = 100;

// Runs `then` once the paint that the last step asked for has happened.
void after_paint(RenderHost& host, std::function<void()> then, int tries_left = paint_tries);

bool write_client(const std::string& path);
// The run is over: the window is told to exit.
void leave(Outcome& outcome);
// After the last step's paint: the text, the PDF or the picture, then leave.
void finish(const Options& options, Outcome& outcome);

// The exit status of the run, its reason written on standard error.
int exit_status(const Outcome& outcome);

}  // namespace render
