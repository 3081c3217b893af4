/*
 * Checks that runCatchingEverything passes a program's own return value through, and that anything
 * the program throws becomes one message for the show callback and a status of 1. Out-of-memory
 * gets its own fixed message, and a standard exception's what() text follows the unexpected-error
 * prefix. Any other thrown value shows a question mark in its place.
 */
#include "ui/command/CatchEverything.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace echorift {
namespace {

TEST(CatchEverything, WhatTheProgramThrowsIsShownAndEndsItWithStatus1) {
    struct Case {
        const char* what;
        std::function<int()> program;
        int status;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"an ordinary end", [] { return 3; }, 3, {}},
        {"memory", []() -> int { throw std::bad_alloc(); }, 1, {"メモリが不足しています。"}},
        {"an error",
         []() -> int { throw std::runtime_error("no window"); },
         1,
         {"予期しないエラーです: no window"}},
        {"anything else", []() -> int { throw 7; }, 1, {"予期しないエラーです: ?"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        EXPECT_EQ(runCatchingEverything(c.program,
                                        [&](const std::string& text) { shown.push_back(text); }),
                  c.status)
            << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

// Even when showing the message throws again, the status of 1 still comes back.
TEST(CatchEverything, AMessageThatCannotBeShownStillLeavesTheStatus) {
    EXPECT_EQ(runCatchingEverything([]() -> int { throw std::bad_alloc(); },
                                    [](const std::string&) { throw std::bad_alloc(); }),
              1);
}

} // namespace
} // namespace echorift
