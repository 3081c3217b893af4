// The POSIX side of the platform layer against the real system calls.
#include "platform/FileSystem.h"
#include "support/FileBytes.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace echorift {
namespace {

namespace fs = std::filesystem;

using test::readText;
using test::writeBytes;

class PosixFileSystemTest : public ::testing::Test {
protected:
    // Unlike the contract fixture, this one creates no "folder"; tests make what they need.
    PosixFileSystemTest() { writeBytes(m_pack, "pack bytes"); }

    FileSystem& m_files = localFileSystem();
    test::TempDir m_dir;
    fs::path m_pack = m_dir / "sounds.fpk";
};

TEST_F(PosixFileSystemTest, InspectTellsWhatLiesAtAPathWithoutFollowingALastLink) {
    writeBytes(m_dir / "kept.wav", "x");
    fs::permissions(m_dir / "kept.wav", fs::perms::owner_write, fs::perm_options::remove);
    writeBytes(m_dir / "others.wav", "x");
    // Only the owner's write bit counts: others' bits do not make a file writable.
    fs::permissions(m_dir / "others.wav",
                    fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write);
    fs::create_directory(m_dir / "folder");
    fs::create_symlink(m_dir / "kept.wav", m_dir / "link.wav");
    fs::create_symlink(m_dir / "gone.wav", m_dir / "dangling.wav");
    // A FIFO is neither file, folder nor link, so inspect must call it Other.
    ASSERT_EQ(::mkfifo((m_dir / "fifo.wav").c_str(), 0600), 0);

    EXPECT_EQ(m_files.inspect(m_dir / "none.wav").kind, PathKind::Missing);
    // A missing folder on the way is also just Missing.
    EXPECT_EQ(m_files.inspect(m_dir / "none" / "x.wav").kind, PathKind::Missing);
    EXPECT_EQ(m_files.inspect(m_pack).kind, PathKind::RegularFile);
    EXPECT_EQ(m_files.inspect(m_dir / "kept.wav").kind, PathKind::ReadOnlyFile)
        << "read-only by the owner's write bit, also when the tests run as root";
    // others.wav has group and others write bits but no owner write bit, so it counts as
    // read-only.
    EXPECT_EQ(m_files.inspect(m_dir / "others.wav").kind, PathKind::ReadOnlyFile);
    EXPECT_EQ(m_files.inspect(m_dir / "folder").kind, PathKind::Directory);
    // inspect reports the link itself, whether its target exists or not.
    EXPECT_EQ(m_files.inspect(m_dir / "link.wav").kind, PathKind::Link);
    EXPECT_EQ(m_files.inspect(m_dir / "dangling.wav").kind, PathKind::Link);
    EXPECT_EQ(m_files.inspect(m_dir / "fifo.wav").kind, PathKind::Other);
}

TEST_F(PosixFileSystemTest, AnOutputReplacesALinkNotItsTarget) {
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        test::TempDir dir;
        writeBytes(dir / "target.wav", "target");
        fs::create_symlink(dir / "target.wav", dir / "link.wav");

        const std::unique_ptr<OutputFile> output = files->createOutput(dir.path()).file;
        ASSERT_TRUE(output);
        output->write("two", 3);
        // The inspection passed here is of the link itself, which inspect reports as Link.
        ASSERT_TRUE(output->placeOver(dir / "link.wav", files->inspect(dir / "link.wav")));
        // The link is replaced by a regular file holding the new bytes, while its target keeps its
        // own contents.
        EXPECT_FALSE(fs::is_symlink(dir / "link.wav"));
        EXPECT_EQ(readText(dir / "link.wav"), "two");
        EXPECT_EQ(readText(dir / "target.wav"), "target");
    }
}

TEST_F(PosixFileSystemTest, SameIdentityThroughLinksButNotThroughACopy) {
    fs::create_symlink(m_pack, m_dir / "soft.fpk");
    fs::create_hard_link(m_pack, m_dir / "hard.fpk");
    fs::copy_file(m_pack, m_dir / "copy.fpk");
    fs::create_symlink(m_dir / "gone.fpk", m_dir / "dangling.fpk");
    const std::unique_ptr<InputFile> pack = m_files.openForReading(m_pack).file;
    ASSERT_TRUE(pack);
    const std::optional<FileIdentity> packIdentity = pack->identity();
    ASSERT_TRUE(packIdentity);

    // Although inspect's kind for a link is Link, the identity it gives is the target's.
    EXPECT_EQ(m_files.inspect(m_dir / "soft.fpk").identity, packIdentity);
    EXPECT_EQ(m_files.inspect(m_dir / "hard.fpk").identity, packIdentity);
    EXPECT_EQ(m_files.inspect(m_dir / "." / "sounds.fpk").identity, packIdentity);
    EXPECT_NE(m_files.inspect(m_dir / "copy.fpk").identity, packIdentity);
    EXPECT_EQ(m_files.inspect(m_dir / "none.fpk").identity, std::nullopt);
    // A dangling link, a missing name and a folder all give no identity under inspect, whereas
    // identify gives a folder one.
    EXPECT_EQ(m_files.inspect(m_dir / "dangling.fpk").identity, std::nullopt);
    EXPECT_EQ(m_files.inspect(m_dir.path()).identity, std::nullopt);
}

TEST_F(PosixFileSystemTest, IdentifyAndFollowLinksTellWhatLinksLeadTo) {
    fs::create_directory(m_dir / "folder");
    fs::create_symlink(m_pack, m_dir / "soft.fpk");
    fs::create_symlink(m_dir / "folder", m_dir / "folderlink");
    fs::create_symlink(m_dir / "gone.fpk", m_dir / "dangling.fpk");
    // A link naming itself cannot be resolved, so it reads as Unknown with ELOOP rather than as
    // Missing.
    fs::create_symlink(m_dir / "loop.fpk", m_dir / "loop.fpk");
    ASSERT_EQ(::mkfifo((m_dir / "fifo.fpk").c_str(), 0600), 0);

    const FileFacts pack = m_files.identify(m_pack);
    const FileFacts soft = m_files.identify(m_dir / "soft.fpk");
    // identify follows the link and reports the pack's kind, size and identity.
    EXPECT_EQ(soft.kind, PathKind::RegularFile);
    EXPECT_EQ(soft.size, 10);
    EXPECT_EQ(soft.identity, pack.identity);
    EXPECT_EQ(m_files.identify(m_dir / "folderlink").kind, PathKind::Directory);
    EXPECT_EQ(m_files.identify(m_dir / "folderlink").identity,
              m_files.identify(m_dir / "folder").identity);
    const FileFacts dangling = m_files.identify(m_dir / "dangling.fpk");
    EXPECT_EQ(dangling.kind, PathKind::Missing);
    EXPECT_EQ(dangling.error, std::make_error_code(std::errc::no_such_file_or_directory));
    const FileFacts loop = m_files.identify(m_dir / "loop.fpk");
    EXPECT_EQ(loop.kind, PathKind::Unknown);
    EXPECT_EQ(loop.error, std::make_error_code(std::errc::too_many_symbolic_link_levels));
    // A FIFO is Other, yet it still has an identity and a size of 0.
    const FileFacts fifo = m_files.identify(m_dir / "fifo.fpk");
    EXPECT_EQ(fifo.kind, PathKind::Other);
    EXPECT_TRUE(fifo.identity);
    EXPECT_EQ(fifo.size, 0);

    // followLinks gives the canonical path of what a link leads to.
    EXPECT_EQ(m_files.followLinks(m_dir / "soft.fpk"), fs::canonical(m_pack));
    EXPECT_EQ(m_files.followLinks(m_dir / "folderlink" / ".." / "soft.fpk"), fs::canonical(m_pack));
    // A dangling link or a loop comes back unchanged rather than as an error.
    EXPECT_EQ(m_files.followLinks(m_dir / "dangling.fpk"), m_dir / "dangling.fpk");
    EXPECT_EQ(m_files.followLinks(m_dir / "loop.fpk"), m_dir / "loop.fpk");
}

// A walk through folders follows a link to a file, never one to a folder.
TEST_F(PosixFileSystemTest, AListingTakesALinkToAFileForAFileAndAnyOtherLinkForNone) {
    fs::create_directory(m_dir / "folder");
    fs::create_symlink(m_pack, m_dir / "soft.fpk");
    fs::create_symlink(m_dir / "folder", m_dir / "folderlink");
    fs::create_symlink(m_dir / "gone.fpk", m_dir / "dangling.fpk");
    ASSERT_EQ(::mkfifo((m_dir / "fifo.fpk").c_str(), 0600), 0);

    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        const FolderListing listing = files->listFolder(m_dir.path());
        ASSERT_FALSE(listing.error);
        // The names here are all ASCII, so the native string form is enough to key them.
        std::map<std::string, EntryKind> kinds;
        for (const FolderEntry& entry : listing.entries)
            kinds[entry.name.string()] = entry.kind;
        EXPECT_EQ(kinds, (std::map<std::string, EntryKind>{{"dangling.fpk", EntryKind::Other},
                                                           {"fifo.fpk", EntryKind::Other},
                                                           {"folder", EntryKind::Folder},
                                                           {"folderlink", EntryKind::Other},
                                                           {"soft.fpk", EntryKind::File},
                                                           {"sounds.fpk", EntryKind::File}}));
    }
}

TEST_F(PosixFileSystemTest, AFolderThatCannotBeReadIsNotListed) {
    // Root passes permission checks, so the folder would be readable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    fs::create_directory(m_dir / "locked");
    // Write and search rights without read rights make reading the folder's entries fail with
    // EACCES.
    fs::permissions(m_dir / "locked", fs::perms::owner_write | fs::perms::owner_exec);
    const FolderListing listing = m_files.listFolder(m_dir / "locked");
    EXPECT_EQ(listing.error, std::make_error_code(std::errc::permission_denied));
    EXPECT_TRUE(listing.entries.empty());
}

// A copy larger than any pipe, from an offset off the page, lands whole and leaves the pack's
// position just behind it.
TEST_F(PosixFileSystemTest, ALargeCopyFromAnyOffsetIsExactAndMovesThePosition) {
    // The offset is 4109, past the first 4096-byte page and not a multiple of it.
    constexpr std::size_t Offset = 4097 + 12;
    // (5 << 20) / 2 + 333 is 2621773 bytes.
    constexpr std::size_t Size = (std::size_t{5} << 20) / 2 + 333;
    // The four bytes after the copied range let the test check the pack's position afterwards.
    std::string bytes(Offset + Size + 4, '\0');
    // Every byte depends on its index, so a misplaced or repeated block shows up as a mismatch.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 2654435761U) >> 13);
    writeBytes(m_pack, bytes);
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        std::unique_ptr<InputFile> pack = files->openForReading(m_pack).file;
        ASSERT_TRUE(pack);
        ASSERT_TRUE(pack->seek(Offset));
        std::unique_ptr<OutputFile> output = files->createOutput(m_dir.path()).file;
        ASSERT_TRUE(output);
        // The output already holds "head", so the copy must append after bytes that are already
        // written.
        ASSERT_EQ(output->write("head", 4), 4U);
        // The copy does not fill this buffer a whole number of times: 87 full pieces leave 11773
        // bytes.
        char buffer[30000];
        ASSERT_EQ(output->copyFrom(*pack, static_cast<std::int64_t>(Size), buffer),
                  CopyResult::Copied);
        ASSERT_EQ(output->placeNew(m_dir / "copy.wav"), Placement::Placed);
        // EXPECT_TRUE keeps a failure from printing both multi-megabyte strings.
        EXPECT_TRUE(readText(m_dir / "copy.wav") == "head" + bytes.substr(Offset, Size));
        char next[4];
        // The next four bytes read are the ones just past the copied range.
        ASSERT_TRUE(pack->readExact(next, sizeof next));
        EXPECT_EQ(std::string(next, sizeof next), bytes.substr(Offset + Size));
        // Removing the copy frees the name, so placeNew for the next layer does not get NameTaken.
        fs::remove(m_dir / "copy.wav");
    }
}

// Both the file-to-file copy and the copy through the buffer tell which side failed.
TEST_F(PosixFileSystemTest, ACopyTellsAPackThatEndsFirstFromAnOutputThatCannotTakeIt) {
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        std::unique_ptr<InputFile> pack = files->openForReading(m_pack).file;
        ASSERT_TRUE(pack);
        // Smaller than the copies: through the buffer they go in pieces.
        char buffer[3];
        std::unique_ptr<OutputFile> output = files->createOutput(m_dir.path()).file;
        ASSERT_TRUE(output);
        // With a three-byte buffer, four bytes go as a piece of 3 and a piece of 1.
        EXPECT_EQ(output->copyFrom(*pack, 4, buffer), CopyResult::Copied);
        EXPECT_EQ(output->copyFrom(*pack, 16, buffer), CopyResult::SourceFailed)
            << "six bytes are left";

        // A file size limit makes the output refuse more than four bytes.
        ASSERT_TRUE(pack->seek(0));
        // Assigning a new output drops the earlier one, which was never placed.
        output = files->createOutput(m_dir.path()).file;
        ASSERT_TRUE(output);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Past the size limit the system would otherwise raise SIGXFSZ and end the process. With
        // the signal ignored, the write fails instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit shrinks, so the saved limits can be restored afterwards.
        small.rlim_cur = 4;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const CopyResult result = output->copyFrom(*pack, 10, buffer);
        // The limit and the handler are restored right after the copy and before any expectation
        // is checked.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(result, CopyResult::DestinationFailed);
        // The refused output is discarded rather than placed.
        output->discard();
    }
}

TEST(PosixFileSystem, OnlyRegularFilesOpenForReadingAndNothingWaits) {
    test::TempDir dir;
    std::ofstream(dir / "pack.fpk", std::ios::binary) << "pack bytes";
    fs::create_symlink(dir / "pack.fpk", dir / "link.fpk");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo.fpk").c_str(), 0600), 0);
    // A listening Unix socket is made at socket.fpk, and opening it must be refused.
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "socket.fpk").string();
    // sun_path has a fixed size, and the path together with its terminating NUL must fit in it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(socketFd, 1), 0);

    const struct {
        fs::path path;
        bool opens;
    } cases[]{
        {dir / "pack.fpk", true},
        {dir / "link.fpk", true}, // a link to a regular file is that
                                  // file
        {dir / "fifo.fpk", false},
        {dir / "socket.fpk", false},
        {"/dev/zero", false},
        {dir / "folder", false},
        {dir / "none.fpk", false},
    };
    for (const auto& [path, opens] : cases) {
        SCOPED_TRACE(path.string());
        // Opening runs on another thread, so an open that blocks on the FIFO ends in a timeout
        // instead of hanging the test.
        auto opening = std::async(std::launch::async,
                                  [&path] { return localFileSystem().openForReading(path).file; });
        if (opening.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            // A writer lets the waiting open go on, so that the test can end.
            const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            opening.wait();
            ::close(writer);
            ADD_FAILURE() << "opening waits";
            continue;
        }
        const std::unique_ptr<InputFile> file = opening.get();
        // Only the pack and the link to it may open. /dev/zero, the FIFO, the socket, the folder
        // and the missing name are all refused.
        EXPECT_EQ(file != nullptr, opens);
        if (file && opens) {
            char bytes[4];
            // Bytes 5 to 8 of "pack bytes" are "byte".
            EXPECT_TRUE(file->seek(5) && file->readExact(bytes, 4));
            EXPECT_EQ(std::string(bytes, 4), "byte");
        }
    }
    ::close(socketFd);
}

} // namespace
} // namespace echorift
