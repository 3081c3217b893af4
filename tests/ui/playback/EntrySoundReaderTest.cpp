/*
 * Tests that EntrySoundReader keeps the file system's error when an entry's file can't be opened,
 * and has none when it can. Also tests that systemReason turns an error code into the system's
 * text as UTF-16, and gives empty text for no error.
 */
#include "ui/playback/EntrySoundReader.h"
#include "platform/SystemReason.h"
#include "platform/Utf8Path.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"
#include "ui/playback/EntrySound.h"
#include "ui/text/FailureDetail.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

namespace echorift {
namespace {

/// A sound of a file that is not there, as a replacement deleted after it was marked.
EntrySound missingSound(const test::TempDir& folder) {
    // The sound runs from byte 44 for 1,600 bytes, as mono 8,000 Hz 16-bit PCM.
    return EntrySound{(folder / "gone.wav").u16string(), 44, 1600, false, 1, 8000, 16};
}

TEST(EntrySoundReader, KeepsTheSystemsReasonAFileCannotBeOpened) {
    test::TempDir folder;
    const EntrySoundReader reader(missingSound(folder));

    EXPECT_FALSE(reader.isOpen());
    // The reader's error must be the same one the local file system gives for the same path.
    EXPECT_EQ(reader.openError(), localFileSystem().openForReading(folder / "gone.wav").error);
    EXPECT_TRUE(reader.openError());
}

TEST(EntrySoundReader, AnOpenFileHasNoReason) {
    test::TempDir folder;
    // 44 header bytes plus the 1,600 bytes of sound, so the whole span is there to read.
    test::writeFileBytes(folder / "gone.wav", std::vector<unsigned char>(44 + 1600));
    const EntrySoundReader reader(missingSound(folder));

    EXPECT_TRUE(reader.isOpen());
    EXPECT_FALSE(reader.openError());
}

TEST(SystemReason, IsTheSystemsWordsAndNothingForNoError) {
    const std::error_code error = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_EQ(systemReason(error), pathFromUtf8(reasonText(error)).u16string());
    EXPECT_FALSE(systemReason(error).empty());
    EXPECT_TRUE(systemReason({}).empty());
}

} // namespace
} // namespace echorift
