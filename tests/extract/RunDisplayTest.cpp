/*
 * Tests RunDisplay's refresh timing and the state it keeps between pictures. Due times are counted
 * from the last picture, not from a fixed grid. Change flags cover what has changed since shown(),
 * and the entry fraction stays within 0 to 1.
 */
#include "extract/RunDisplay.h"

#include <gtest/gtest.h>

#include <chrono>

namespace echorift {
namespace {

using std::chrono::milliseconds;

TEST(RunDisplay, IsDueAtOnceThenOncePerIntervalCountedFromTheLastPicture) {
    RunDisplay display(milliseconds(16));
    // A default time_point is used as the start, so every later time is a plain offset from it.
    const RunClock::time_point start{};
    EXPECT_TRUE(display.due(start)) << "nothing was shown yet";
    EXPECT_FALSE(display.due(start + milliseconds(15)));
    EXPECT_TRUE(display.due(start + milliseconds(20)));
    // The last picture was at 20, so the next one is due at 20 + 16 = 36.
    EXPECT_FALSE(display.due(start + milliseconds(35))) << "counted from 20, not from 16";
    EXPECT_TRUE(display.due(start + milliseconds(36)));
    EXPECT_TRUE(display.due(start + milliseconds(1000)));
}

TEST(RunDisplay, KeepsTheLatestStateAndWhatChangedSinceTheLastPicture) {
    RunDisplay display;
    EXPECT_FALSE(display.changed());

    display.setEntryLine("1... a.wav");
    display.setPercent("50.0%");
    // 30000 of 120000 gives 0.25.
    display.setEntryProgress(30000, 120000);
    EXPECT_TRUE(display.lineChanged());
    EXPECT_TRUE(display.percentChanged());
    EXPECT_EQ(display.entryLine(), "1... a.wav");
    EXPECT_EQ(display.percent(), "50.0%");
    EXPECT_DOUBLE_EQ(display.entryFraction(), 0.25);

    // shown() clears every change flag, so only later setters mark the state as changed again.
    display.shown();
    EXPECT_FALSE(display.changed());
    display.setEntryProgress(120000, 120000);
    EXPECT_TRUE(display.changed()) << "the bar moved";
    EXPECT_FALSE(display.lineChanged());
    EXPECT_DOUBLE_EQ(display.entryFraction(), 1.0);

    display.shown();
    // A new entry line resets the entry progress to zero but leaves the percent text and its flag
    // untouched.
    display.setEntryLine("2... b.wav");
    EXPECT_DOUBLE_EQ(display.entryFraction(), 0.0) << "a new entry starts from nothing";
    EXPECT_FALSE(display.percentChanged());
    EXPECT_EQ(display.percent(), "50.0%");
}

TEST(RunDisplay, EntryFractionStaysWithinTheBar) {
    RunDisplay display;
    // A total of 0 counts as complete, a value above the total is capped at 1, and a negative
    // value gives 0.
    display.setEntryProgress(8, 0);
    EXPECT_DOUBLE_EQ(display.entryFraction(), 1.0) << "nothing to copy is all copied";
    display.setEntryProgress(200, 100);
    EXPECT_DOUBLE_EQ(display.entryFraction(), 1.0);
    display.setEntryProgress(-1, 100);
    EXPECT_DOUBLE_EQ(display.entryFraction(), 0.0);
}

} // namespace
} // namespace echorift
