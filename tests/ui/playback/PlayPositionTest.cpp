/*
 * Tests soundFrom, which trims an entry's sound so it starts at a given frame. Also tests
 * PlayPosition, which moves a frame within a sound by seconds or by pixel and shows it as text.
 * The last tests cover centisecondText. Each 16-bit stereo frame of the test sound is 4 bytes.
 */
#include "ui/playback/PlayPosition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace echorift {
namespace {

/// 3.5 s of 16-bit stereo at 44.1 kHz, 1,000 bytes into its pack.
const EntrySound Stereo{u"sounds.fpk", 1000, 154'350 * 4, false, 2, 44100, 16};

struct FromCase {
    const char* name;
    std::int64_t frame;
    std::int64_t dataStart;
    std::int64_t dataBytes;
};

void PrintTo(const FromCase& value, std::ostream* out) {
    *out << value.name;
}

class SoundFromCase : public ::testing::TestWithParam<FromCase> {};

TEST_P(SoundFromCase, StartsAtThatFramesFirstByte) {
    const FromCase& c = GetParam();
    const EntrySound from = soundFrom(Stereo, c.frame);
    EXPECT_EQ(from.dataStart, c.dataStart);
    EXPECT_EQ(from.dataBytes, c.dataBytes);
    EXPECT_EQ(from.channels, Stereo.channels);
    EXPECT_EQ(from.sampleRate, Stereo.sampleRate);
}

// Frame 77,175 starts 308,700 bytes in and leaves 308,700 bytes. A frame past the last gives the
// end with 0 bytes, and a negative frame counts as frame 0.
INSTANTIATE_TEST_SUITE_P(Positions, SoundFromCase,
                         ::testing::Values(FromCase{"FirstFrame", 0, 1000, 154'350 * 4},
                                           FromCase{"Middle", 77'175, 1000 + 77'175 * 4,
                                                    77'175 * 4},
                                           FromCase{"LastFrame", 154'349, 1000 + 154'349 * 4, 4},
                                           FromCase{"PastTheEnd", 200'000, 1000 + 154'350 * 4, 0},
                                           FromCase{"BeforeTheStart", -5, 1000, 154'350 * 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayPosition, KeysAndClicksMoveItWithinTheSound) {
    PlayPosition position(Stereo);
    // 617,400 bytes at 4 per frame is 154,350 frames, which is 3.5 s at 44,100 Hz.
    EXPECT_EQ(position.frames(), 154'350);
    EXPECT_EQ(position.text(), u"0:00.00 / 0:03.50");

    position.moveBySeconds(1);
    EXPECT_EQ(position.frame(), 44100);
    position.moveBySeconds(-2);
    // One second forward then two back would reach −44,100, which is held at 0.
    EXPECT_EQ(position.frame(), 0);
    position.moveBySeconds(10);
    // The position can reach the frame count itself, one past the last frame, which marks the end.
    EXPECT_EQ(position.frame(), 154'350);
    EXPECT_EQ(position.text(), u"0:03.50 / 0:03.50");

    position.setFromPixel(100, 200);
    // Pixel 100 of 200 is half of the 154,350 frames.
    EXPECT_EQ(position.frame(), 77'175);
    EXPECT_EQ(position.pixel(200), 100);
    position.setFromPixel(-40, 200);
    EXPECT_EQ(position.frame(), 0);
    position.setFromPixel(260, 200);
    // Pixel 260 sets the end frame, which would map to pixel 200, so it is kept at 199.
    EXPECT_EQ(position.pixel(200), 199) << "the line stays inside the pane";
}

TEST(CentisecondText, CutsDownToTheHundredth) {
    EXPECT_EQ(centisecondText(882, 44100), u"0:00.02") << "20 ms";
    // 55,124 / 44,100 = 1.2499 s, which is cut to 1.24, not rounded to 1.25.
    EXPECT_EQ(centisecondText(55'124, 44100), u"0:01.24");
    EXPECT_EQ(centisecondText(48000 * 65 + 14'400, 48000), u"1:05.30");
    // A zero rate gives a time of zero rather than dividing by it.
    EXPECT_EQ(centisecondText(100, 0), u"0:00.00");
}

} // namespace
} // namespace echorift
