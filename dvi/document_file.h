// A DVI file read whole for a document: refused at once when it is larger
// than a document may be or than the memory free, and read off the window's
// thread, so that the window keeps answering however slow the file is.
#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

#include "core/memory_stream.h"
#include "platform/desktop.h"

// Far beyond any document TeX writes (a thousand-page book is a few MB).
constexpr std::uint64_t most_document_bytes = std::uint64_t{512} << 20;

struct document_read {
    file_bytes bytes;     // null when the file cannot be opened or read
    std::string refusal;  // why it was not read although it is there: its size
};

// Why a file of `size` bytes is not read when `available` bytes of memory
// are free; empty when it may be.
std::string size_refusal(const std::string& path, std::uint64_t size, std::uint64_t available);

// Read on this thread; a stop asked ends it with nothing read.
document_read read_document(const std::string& path, std::stop_token stop = {});

// Read on a background job; `done` gets it on the window's thread.
platform::BackgroundJobId read_document_in_background(const std::string& path,
                                                      std::function<void(document_read)> done);

// Read on a background job while the window answers in busy mode (see
// loading_fonts), or here when there is no window. File Close ends the
// wait: `*cancelled` is then set and nothing is read.
document_read read_document_answering(const std::string& path, bool* cancelled);
