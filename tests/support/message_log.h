// The messages a window procedure received, and the sequences a test expects
// of them: each expected entry names a message and, when its flags say so, the
// wParam and lParam it must carry; optional entries may be missing. A mismatch
// prints the whole log, so the failure shows what happened instead.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "platform/types.h"

namespace test_support {

struct logged_message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // GetMessageTime() while it was handled
};

enum message_flags : unsigned {
    any_params = 0,
    wparam = 0x1,    // wParam must match
    lparam = 0x2,    // lParam must match
    optional = 0x4,  // may be missing from the log
};

struct expected_message {
    UINT message;
    unsigned flags = any_params;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using message_log = std::vector<logged_message>;

inline std::string describe(const message_log& log) {
    std::ostringstream out;
    for (std::size_t i = 0; i < log.size(); ++i)
        out << "  " << i << ": message 0x" << std::hex << log[i].message << std::dec << ", wParam "
            << log[i].wParam << ", lParam " << log[i].lParam << ", time " << log[i].time << "\n";
    return out.str();
}

inline bool matches(const logged_message& got, const expected_message& want) {
    if (got.message != want.message) return false;
    if ((want.flags & wparam) && got.wParam != want.wParam) return false;
    if ((want.flags & lparam) && got.lParam != want.lParam) return false;
    return true;
}

// The log holds exactly `expected`, in order, optional entries allowed to be
// missing. `context` names the scenario in the failure.
inline ::testing::AssertionResult sequence_matches(const message_log& log,
                                                   const std::vector<expected_message>& expected) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const expected_message& want = expected[k];
        if (at < log.size() && matches(log[at], want)) {
            ++at;
        } else if (!(want.flags & optional)) {
            return ::testing::AssertionFailure()
                   << "expected entry " << k << " (message 0x" << std::hex << want.message
                   << std::dec << ") not found at log entry " << at << "; the log:\n"
                   << describe(log);
        }
    }
    if (at != log.size())
        return ::testing::AssertionFailure()
               << "log entries from " << at << " on were not expected; the log:\n"
               << describe(log);
    return ::testing::AssertionSuccess();
}

// The log without the messages a test does not look at.
inline message_log without(const message_log& log, const std::vector<UINT>& ignored) {
    message_log out;
    for (const logged_message& m : log) {
        bool skip = false;
        for (UINT u : ignored) skip = skip || m.message == u;
        if (!skip) out.push_back(m);
    }
    return out;
}

}  // namespace test_support

#define EXPECT_SEQUENCE(log, expected, context) \
    EXPECT_TRUE(::test_support::sequence_matches((log), (expected))) << (context)
