// What the file layer promises on every system, run against the machine's own: one table, checked
// on POSIX and on Windows alike, each failure with the system's own code.
#include "platform/FileSystem.h"
#include "support/FileBytes.h"
#include "support/PackBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace echorift {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// Windows' codes by their numbers, so that every row names the codes of both systems.
constexpr unsigned long ERROR_FILE_NOT_FOUND = 2;
// Outside Windows these numbers only fill the windows half of each SystemCode; code() never reads
// that half there, so they never reach a comparison.
constexpr unsigned long ERROR_PATH_NOT_FOUND = 3;
constexpr unsigned long ERROR_ACCESS_DENIED = 5;
constexpr unsigned long ERROR_SHARING_VIOLATION = 32;
constexpr unsigned long ERROR_DISK_FULL = 112;
constexpr unsigned long ERROR_INVALID_NAME = 123;
constexpr unsigned long ERROR_DIR_NOT_EMPTY = 145;
constexpr unsigned long ERROR_ALREADY_EXISTS = 183;
constexpr unsigned long ERROR_DIRECTORY = 267;
#endif

using test::readText;
using test::writeBytes;

// On POSIX this clears only the owner's write bit and leaves the group and others bits as they
// were. On Windows the attributes become exactly FILE_ATTRIBUTE_READONLY, replacing any the file
// had.
void makeReadOnly(const fs::path& path) {
#ifdef _WIN32
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
#else
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
#endif
}

/// The code each system gives for one failure.
struct SystemCode {
    // The errno value, compared in the generic category.
    int posix;
    // The Win32 error number, compared in the system category.
    unsigned long windows;

    // Picks the half for the system being compiled. EXPECT_EQ on error codes compares category and
    // value exactly, so the file layer must report the same category. For example, {ENOENT,
    // ERROR_FILE_NOT_FOUND} becomes {ENOENT, generic} on POSIX and {2, system} on Windows.
    std::error_code code() const {
#ifdef _WIN32
        return {static_cast<int>(windows), std::system_category()};
#else
        return {posix, std::generic_category()};
#endif
    }
};

/// Fills the disk until a write fails there; the write's reason.
/// Fills `folder`'s disk with one output, by `fill`, and returns the system's reason for the
/// failure that ends it.
using Filling = std::function<std::error_code(OutputFile&)>;

// If no output can be created in `folder`, the creation error comes back and `fill` never runs. A
// folder that cannot take an output therefore shows as that creation error.
std::error_code fillFolder(FileSystem& files, const fs::path& folder, const Filling& fill) {
    Opened<OutputFile> created = files.createOutput(folder);
    if (!created.file)
        return created.error;
    return fill(*created.file);
}

#ifdef _WIN32
/// A folder on a full disk: the folder ECHORIFT_FULL_FOLDER names, for a machine that has one.
std::optional<std::error_code> onFullDisk(FileSystem& files, const fs::path&, const Filling& fill) {
    // An unset or empty variable gives nullopt, which the test turns into a skip. The scratch path
    // is not used on this side.
    const wchar_t* folder = _wgetenv(L"ECHORIFT_FULL_FOLDER");
    if (folder == nullptr || *folder == L'\0')
        return std::nullopt;
    return fillFolder(files, folder, fill);
}
#else
/// In a child of its own, a small tmpfs over `scratch` in a private mount namespace, as root or
/// as a user where the kernel gives user namespaces; nothing when neither works.
std::optional<std::error_code> onFullDisk(FileSystem& files, const fs::path& scratch,
                                          const Filling& fill) {
    // This exit status is kept for "no tmpfs could be mounted". The parent reads it as nothing to
    // test rather than as a failure.
    constexpr int NoMount = 255;
    // The mount point must exist before the child mounts over it. An existing folder is left as it
    // is.
    fs::create_directory(scratch);
    // Forking keeps the new namespace and the tmpfs in the child, so the test process's own view
    // of the disk never changes.
    const pid_t child = ::fork();
    if (child == 0) {
        // A plain mount namespace is tried first, which needs privilege. If it is refused, a user
        // namespace created with it can give an unprivileged user the right to mount.
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            ::_exit(NoMount);
        // Making "/" recursively private first keeps the tmpfs mount from spreading back to the
        // parent. The 64 KiB size is what each filling runs out of.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", scratch.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(NoMount);
        ::_exit(fillFolder(files, scratch, fill).value());
    }
    // A failed fork, a failed wait, a child ended by a signal, or the NoMount status all give
    // nullopt, so the test skips rather than fails.
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == NoMount)
        return std::nullopt;
    // The code is rebuilt in the generic category. A fill that ended with no error exits 0 and
    // yields an empty code, which cannot equal ENOSPC.
    return std::error_code(WEXITSTATUS(status), std::generic_category());
}
#endif

// Each test gets a fresh TempDir holding sounds.fpk with the ten bytes "pack bytes" and an empty
// "folder".
class FileSystemContract : public ::testing::Test {
protected:
    FileSystemContract() {
        writeBytes(m_pack, "pack bytes");
        fs::create_directory(m_dir / "folder");
    }

    // Tests that must cover both layers loop over localFileSystem() and basicLocalFileSystem()
    // instead of using this member.
    FileSystem& m_files = localFileSystem();
    test::TempDir m_dir;
    // This is declared after m_dir because members are initialized in declaration order, and this
    // initializer reads m_dir.
    fs::path m_pack = m_dir / "sounds.fpk";
};

// One row of the table. `name` becomes the test's suffix and its printed label, `act` runs one
// failing operation against a given layer and the fixture's folder, and `expected` holds the codes
// of both systems.
struct FailureCase {
    const char* name;
    std::function<std::error_code(FileSystem&, const test::TempDir&)> act;
    SystemCode expected;
};

// Google Test prints a parameter through this function. Without it, a row holding a std::function
// would print as raw bytes.
void PrintTo(const FailureCase& value, std::ostream* out) {
    *out << value.name;
}

class FailsWithTheSystemsCode : public FileSystemContract,
                                public ::testing::WithParamInterface<FailureCase> {};

// Both layers run against the same folder, which is not reset between them. The second run
// therefore sees whatever the first left, such as kept.wav in ReplacingAReadOnlyFile.
TEST_P(FailsWithTheSystemsCode, OnEveryLayer) {
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()})
        EXPECT_EQ(GetParam().act(*files, m_dir), GetParam().expected.code());
}

// Only the reason is kept; any file that did open is closed when the temporary Opened ends.
std::error_code openError(FileSystem& files, const fs::path& path) {
    return files.openForReading(path).error;
}

// Any output that was created is dropped unplaced when the temporary Opened ends.
std::error_code createError(FileSystem& files, const fs::path& folder) {
    return files.createOutput(folder).error;
}

std::error_code listError(FileSystem& files, const fs::path& folder) {
    const FolderListing listing = files.listFolder(folder);
    // A failed listing must also hand back no entries.
    EXPECT_TRUE(listing.entries.empty());
    return listing.error;
}

/// The reason nothing is identified at `path`, which counts as missing.
std::error_code identifyError(FileSystem& files, const fs::path& path) {
    // A failed identification must report Missing and no identity even when the reason is ENOTDIR
    // rather than ENOENT.
    const FileFacts facts = files.identify(path);
    EXPECT_EQ(facts.kind, PathKind::Missing);
    EXPECT_EQ(facts.identity, std::nullopt);
    return facts.error;
}

/// The reason an output that is complete fails to be put at `path` in place of what lies there.
std::error_code placeOverError(FileSystem& files, const fs::path& folder, const fs::path& path) {
    // If no output can be created, the creation error is returned instead, and the row compares
    // that.
    Opened<OutputFile> created = files.createOutput(folder);
    if (!created.file)
        return created.error;
    created.file->write("new", 3);
    // The output is given the inspection of `path` taken just before it. If placing succeeds, the
    // empty code returned cannot match any expected failure.
    if (created.file->placeOver(path, files.inspect(path)))
        return {};
    // The reason is read before discard so that discarding cannot change what is reported.
    const std::error_code error = created.file->lastError();
    // Discarding keeps the refused output's temporary from staying in the folder.
    created.file->discard();
    return error;
}

// Each row pairs an errno with a Win32 code. POSIX says ENOENT both for a missing last name and
// for a missing folder on the way. Windows tells these apart, as ERROR_FILE_NOT_FOUND for
// MissingPack and ERROR_PATH_NOT_FOUND for PackInAMissingFolder.
INSTANTIATE_TEST_SUITE_P(
    FileLayer, FailsWithTheSystemsCode,
    ::testing::Values(FailureCase{"MissingPack",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      return openError(files, dir / "none.fpk");
                                  },
                                  {ENOENT, ERROR_FILE_NOT_FOUND}},
                      FailureCase{"PackInAMissingFolder",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      return openError(files, dir / "none" / "sounds.fpk");
                                  },
                                  {ENOENT, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"PackThatIsAFolder",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      // A folder opened as a pack fails with EISDIR on POSIX and
                                      // with access denied on Windows.
                                      return openError(files, dir / "folder");
                                  },
                                  {EISDIR, ERROR_ACCESS_DENIED}},
                      FailureCase{"MissingOutputFolder",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      return createError(files, dir / "missing");
                                  },
                                  {ENOENT, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"OutputFolderThatIsAFile",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      // The output's folder is the file sounds.fpk, so no
                                      // temporary can be made inside it.
                                      return createError(files, dir / "sounds.fpk");
                                  },
                                  {ENOTDIR, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"ListingAMissingFolder",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      return listError(files, dir / "missing");
                                  },
                                  {ENOENT, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"ListingAFile",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      // Listing a file gives ENOTDIR on POSIX and ERROR_DIRECTORY
                                      // on Windows.
                                      return listError(files, dir / "sounds.fpk");
                                  },
                                  {ENOTDIR, ERROR_DIRECTORY}},
                      FailureCase{"MakingAFolderInAMissingFolder",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      return files.makeFolder(dir / "missing" / "new");
                                  },
                                  {ENOENT, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"MakingAFolderInAFile",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      return files.makeFolder(dir / "sounds.fpk" / "new");
                                  },
                                  {ENOTDIR, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"MakingAFolderThatIsThere",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      // Unlike makeFolders, a single makeFolder treats a folder
                                      // that is already there as a failure.
                                      return files.makeFolder(dir / "folder");
                                  },
                                  {EEXIST, ERROR_ALREADY_EXISTS}},
                      FailureCase{"MakingFoldersBelowAFile",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      const MadeFolders made =
                                          files.makeFolders(dir / "sounds.fpk" / "a" / "b");
                                      // The walk stops at the first name below the file. Nothing
                                      // is made, and failedFolder names "sounds.fpk/a", not the
                                      // deepest folder "b".
                                      EXPECT_TRUE(made.made.empty());
                                      EXPECT_EQ(made.failedFolder, dir / "sounds.fpk" / "a");
                                      return made.error;
                                  },
                                  {ENOTDIR, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"RemovingAFolderThatHoldsAFile",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      // The fixture's folder holds sounds.fpk and "folder", so
                                      // removing it has to fail as not empty.
                                      return files.removeEmptyFolder(dir.path());
                                  },
                                  {ENOTEMPTY, ERROR_DIR_NOT_EMPTY}},
                      FailureCase{"IdentifyingAMissingFile",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      return identifyError(files, dir / "none.fpk");
                                  },
                                  {ENOENT, ERROR_FILE_NOT_FOUND}},
                      FailureCase{"IdentifyingInAMissingFolder",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      return identifyError(files, dir / "none" / "sounds.fpk");
                                  },
                                  {ENOENT, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"IdentifyingBelowAFile",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      // A file standing where a folder is needed gives ENOTDIR,
                                      // not ENOENT.
                                      return identifyError(files, dir / "sounds.fpk" / "x.fpk");
                                  },
                                  {ENOTDIR, ERROR_PATH_NOT_FOUND}},
                      FailureCase{"ReplacingAReadOnlyFile",
                                  [](FileSystem& files, const test::TempDir& dir) {
                                      writeBytes(dir / "kept.wav", "kept");
                                      // Placing over the read-only kept.wav must be refused with
                                      // access denied.
                                      makeReadOnly(dir / "kept.wav");
                                      const std::error_code error =
                                          placeOverError(files, dir.path(), dir / "kept.wav");
                                      // The refused placement must leave the old contents
                                      // untouched.
                                      EXPECT_EQ(readText(dir / "kept.wav"), "kept");
                                      return error;
                                  },
                                  {EACCES, ERROR_ACCESS_DENIED}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileSystemContract, AReadPastTheEndOrBeforeTheStartFailsWithoutASystemReason) {
    // The pack holds the ten bytes "pack bytes".
    const std::unique_ptr<InputFile> pack = m_files.openForReading(m_pack).file;
    ASSERT_TRUE(pack);
    char bytes[16];
    // A negative position fails, but lastError stays empty because the mistake is the caller's and
    // no system call failed.
    EXPECT_FALSE(pack->seek(-1));
    EXPECT_FALSE(pack->lastError()) << "a position before the start is the caller's";
    // At position 8 only "es" is left, so a three-byte read fails, again with no system reason.
    EXPECT_TRUE(pack->seek(8));
    EXPECT_FALSE(pack->readExact(bytes, 3)) << "only two bytes are left";
    EXPECT_FALSE(pack->lastError());
    // After the failed reads, seeking back and reading "pack" shows the file is still usable.
    EXPECT_TRUE(pack->seek(0));
    ASSERT_TRUE(pack->readExact(bytes, 4));
    EXPECT_EQ(std::string(bytes, 4), "pack");
    // Seeking to 100 of 10 bytes succeeds, and only the read that follows it fails.
    EXPECT_TRUE(pack->seek(100)) << "a position past the end is reachable";
    EXPECT_FALSE(pack->readExact(bytes, 1));
    EXPECT_FALSE(pack->lastError());
}

// Written or copied from a pack, a file that outgrows its disk fails with the disk's reason.
TEST_F(FileSystemContract, AFullDiskFailsTheWriteAndTheCopyWithNoSpace) {
    // The pack grows to 256 << 10 = 262144 bytes, four times the 64 KiB tmpfs, so copying it has
    // to run out of space.
    writeBytes(m_pack, std::string(std::size_t{256} << 10, 'p'));
    // Pieces of 4096 bytes are written until one is taken short. At most 16 of them fit in 64 KiB,
    // and fewer fit once the file system's own overhead is counted.
    const Filling writing = [](OutputFile& output) {
        const std::string piece(4096, 'x');
        while (output.write(piece.data(), piece.size()) == piece.size()) {
        }
        return output.lastError();
    };
    // Any outcome other than DestinationFailed returns invalid_argument, which can never equal
    // ENOSPC. On POSIX this runs in the forked child, so `this` is the child's copy of the
    // fixture.
    const Filling copying = [this](OutputFile& output) {
        const std::unique_ptr<InputFile> pack = m_files.openForReading(m_pack).file;
        char buffer[4096];
        if (!pack || output.copyFrom(*pack, std::int64_t{256} << 10, buffer) !=
                         CopyResult::DestinationFailed)
            return std::make_error_code(std::errc::invalid_argument);
        return output.lastError();
    };
    // Two layers times two fillings make four runs. Each run forks and mounts a fresh tmpfs of its
    // own.
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        for (const Filling& fill : {writing, copying}) {
            const std::optional<std::error_code> error = onFullDisk(*files, m_dir / "full", fill);
            if (!error)
                GTEST_SKIP() << "no disk here can be filled";
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(*error, (SystemCode{ENOSPC, ERROR_DISK_FULL}.code()));
        }
    }
}

TEST_F(FileSystemContract, AnOutputTakesItsNameOnlyWhenPlacedAndAFailedPlacementSaysWhy) {
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        test::TempDir dir;
        Opened<OutputFile> fresh = files->createOutput(dir.path());
        ASSERT_TRUE(fresh.file);
        EXPECT_FALSE(fresh.error);
        ASSERT_EQ(fresh.file->write("new", 3), 3u);
        // Before placement, the output's bytes live under some other name, so fresh.wav does not
        // exist yet.
        EXPECT_EQ(test::fileNamesIn(dir.path()).count("fresh.wav"), 0u);
        EXPECT_EQ(fresh.file->placeNew(dir / "fresh.wav"), Placement::Placed);
        EXPECT_EQ(readText(dir / "fresh.wav"), "new");

        Opened<OutputFile> again = files->createOutput(dir.path());
        ASSERT_TRUE(again.file);
        again.file->write("two", 3);
        // A taken name gives NameTaken and leaves the output usable, so the same output is tried
        // again below.
        EXPECT_EQ(again.file->placeNew(dir / "fresh.wav"), Placement::NameTaken);
        EXPECT_EQ(readText(dir / "fresh.wav"), "new") << "a taken name is left alone";
        // A missing folder on the way is a Failed placement, with its reason in lastError.
        EXPECT_EQ(again.file->placeNew(dir / "gone" / "fresh.wav"), Placement::Failed);
        EXPECT_EQ(again.file->lastError(), (SystemCode{ENOENT, ERROR_PATH_NOT_FOUND}.code()));
        // The output is handed the inspection of what it replaces. placeOver succeeds where
        // placeNew refused the same name.
        EXPECT_TRUE(again.file->placeOver(dir / "fresh.wav", files->inspect(dir / "fresh.wav")));
        EXPECT_EQ(readText(dir / "fresh.wav"), "two");

        Opened<OutputFile> dropped = files->createOutput(dir.path());
        ASSERT_TRUE(dropped.file);
        dropped.file->write("gone", 4);
        // Discarding returns true when the temporary is gone. reset then destroys the output,
        // after which only fresh.wav may be left.
        EXPECT_TRUE(dropped.file->discard());
        dropped.file.reset();
        EXPECT_EQ(test::fileNamesIn(dir.path()), std::set<std::string>{"fresh.wav"})
            << "nothing of a dropped output stays";
    }
}

TEST_F(FileSystemContract, OutputsInHandAtOnceKeepApartAndLeaveNoTemporaryBehind) {
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        test::TempDir dir;
        writeBytes(dir / "a.wav", "old a");
        writeBytes(dir / "b.wav", "old b");
        // Placing over a file frees the temporary name that the next outputs are offered.
        Opened<OutputFile> first = files->createOutput(dir.path());
        ASSERT_TRUE(first.file);
        first.file->write("1", 1);
        // The first output is placed before the other two are made, so their temporary names are
        // chosen after its name is free again.
        ASSERT_TRUE(first.file->placeOver(dir / "a.wav", files->inspect(dir / "a.wav")));

        // Two outputs are open at once and must get separate temporaries. If they shared one, the
        // "2" and "3" written into them would land in the same file.
        Opened<OutputFile> second = files->createOutput(dir.path());
        Opened<OutputFile> third = files->createOutput(dir.path());
        ASSERT_TRUE(second.file && third.file);
        second.file->write("2", 1);
        third.file->write("3", 1);
        // The outputs are placed in the reverse of their creation order, so the result must not
        // depend on which came first.
        ASSERT_TRUE(third.file->placeOver(dir / "b.wav", files->inspect(dir / "b.wav")));
        ASSERT_TRUE(second.file->placeOver(dir / "a.wav", files->inspect(dir / "a.wav")));
        EXPECT_EQ(readText(dir / "a.wav"), "2");
        EXPECT_EQ(readText(dir / "b.wav"), "3");
        // No temporary of any of the three outputs may remain.
        EXPECT_EQ(test::fileNamesIn(dir.path()), (std::set<std::string>{"a.wav", "b.wav"}));
    }
}

/// Each name of a listing with what it is, as "name/" for a folder, "name" for a file and
/// "name?" for anything else.
std::set<std::string> namesIn(const FolderListing& listing) {
    // Names are copied byte by byte from their UTF-8 form, so a non-ASCII name compares as UTF-8
    // whatever the native narrow encoding is.
    std::set<std::string> names;
    for (const FolderEntry& entry : listing.entries) {
        const std::u8string name = entry.name.u8string();
        std::string text(name.begin(), name.end());
        // A folder "empty" becomes "empty/", the file "sounds.fpk" stays "sounds.fpk", and any
        // other kind gets a trailing "?".
        text += entry.kind == EntryKind::Folder ? "/" : entry.kind == EntryKind::File ? "" : "?";
        names.insert(text);
    }
    return names;
}

TEST_F(FileSystemContract, AListingNamesEachFileAndFolderOnceWithWhatItIs) {
    // A non-ASCII name checks that names come back unchanged through both layers.
    const fs::path japanese = fs::path(u8"音声.wav");
    writeBytes(m_dir / japanese, "x");
    // A read-only file must still list as an ordinary file.
    makeReadOnly(m_dir / "sounds.fpk");
    fs::create_directory(m_dir / "folder" / "inner");
    fs::create_directory(m_dir / "empty");
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        const FolderListing listing = files->listFolder(m_dir.path());
        EXPECT_FALSE(listing.error);
        // The reinterpret_cast is needed because a u8 literal is an array of char8_t in C++20.
        EXPECT_EQ(namesIn(listing),
                  (std::set<std::string>{"empty/", "folder/", "sounds.fpk",
                                         reinterpret_cast<const char*>(u8"音声.wav")}))
            << "no \".\" and no \"..\", a read-only file a file like any other";
        // "inner" is listed only from "folder" and not from the top folder, because a listing does
        // not descend into subfolders.
        EXPECT_EQ(namesIn(files->listFolder(m_dir / "folder")), std::set<std::string>{"inner/"})
            << "a folder's folders, not theirs";
        const FolderListing empty = files->listFolder(m_dir / "empty");
        EXPECT_FALSE(empty.error);
        EXPECT_TRUE(empty.entries.empty());
    }
}

TEST_F(FileSystemContract, FoldersAreMadeOutermostFirstAndOnlyEmptyOnesTakenAway) {
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        test::TempDir dir;
        const fs::path deepest = dir / "a" / "b" / "c";
        const MadeFolders made = files->makeFolders(deepest);
        EXPECT_FALSE(made.error);
        // `made` lists only the folders that were created, outermost first.
        EXPECT_EQ(made.made, (std::vector<fs::path>{dir / "a", dir / "a" / "b", deepest}));
        EXPECT_EQ(files->identify(deepest).kind, PathKind::Directory);

        // When every folder is already there, makeFolders reports no error and an empty `made`.
        const MadeFolders again = files->makeFolders(deepest);
        EXPECT_FALSE(again.error) << "a folder that is there is no failure";
        EXPECT_TRUE(again.made.empty());

        writeBytes(dir / "a" / "b" / "kept.txt", "x");
        // Of a, a/b and a/b/c, only c is empty and may go. The folder b holds kept.txt, and a
        // holds b.
        files->removeEmptyFolders(made.made);
        EXPECT_FALSE(fs::exists(deepest));
        EXPECT_TRUE(fs::exists(dir / "a" / "b" / "kept.txt")) << "a folder with a file stays";
        // A truthy code means removing failed: a file is refused and stays where it is.
        EXPECT_TRUE(files->removeEmptyFolder(dir / "a" / "b" / "kept.txt"))
            << "a file is no folder to take away";
        EXPECT_TRUE(fs::exists(dir / "a" / "b" / "kept.txt"));

        // The whole path is an existing file. The test expects the generic not_a_directory code on
        // both systems, with failedFolder naming the file itself.
        const MadeFolders overAFile = files->makeFolders(dir / "a" / "b" / "kept.txt");
        EXPECT_EQ(overAFile.error, std::make_error_code(std::errc::not_a_directory));
        EXPECT_EQ(overAFile.failedFolder, dir / "a" / "b" / "kept.txt");
        EXPECT_TRUE(overAFile.made.empty());
    }
}

TEST_F(FileSystemContract, APathsIdentityIsItsFilesWhateverThePath) {
    writeBytes(m_dir / "other.fpk", "pack bytes");
    // The hard link names the same file. other.fpk has the same bytes but is a different file.
    fs::create_hard_link(m_pack, m_dir / "hard.fpk");
    // The pack is held open so that its identity is also compared while it is open.
    const std::unique_ptr<InputFile> open = m_files.openForReading(m_pack).file;
    ASSERT_TRUE(open);
    for (FileSystem* files : {&localFileSystem(), &basicLocalFileSystem()}) {
        const FileFacts pack = files->identify(m_pack);
        EXPECT_EQ(pack.kind, PathKind::RegularFile);
        // "pack bytes" is ten bytes long.
        EXPECT_EQ(pack.size, 10);
        EXPECT_FALSE(pack.error);
        ASSERT_TRUE(pack.identity);
        EXPECT_EQ(pack.identity, open->identity()) << "also while open";
        // A path through ".." that leads back to the pack gives the same identity.
        EXPECT_EQ(files->identify(m_dir / "folder" / ".." / "sounds.fpk").identity, pack.identity);
        EXPECT_EQ(files->identify(m_dir / "hard.fpk").identity, pack.identity);
        // Equal contents do not make equal identities; only the same file does.
        EXPECT_NE(files->identify(m_dir / "other.fpk").identity, pack.identity);

        makeReadOnly(m_dir / "other.fpk");
        EXPECT_EQ(files->identify(m_dir / "other.fpk").kind, PathKind::RegularFile)
            << "read-only or not";
        const FileFacts folder = files->identify(m_dir / "folder");
        EXPECT_EQ(folder.kind, PathKind::Directory);
        EXPECT_TRUE(folder.identity);
        EXPECT_NE(folder.identity, pack.identity);
        // The folder and folder/.. are the same folder, so their identities must match.
        EXPECT_EQ(files->identify(m_dir.path()).identity,
                  files->identify(m_dir / "folder" / "..").identity);
    }
}

TEST_F(FileSystemContract, RefusalsReadAsTheSystemsOwn) {
    // Each refusal must read as the code the system itself would give.
    EXPECT_EQ(refusalError(Refusal::ReadOnly), (SystemCode{EACCES, ERROR_ACCESS_DENIED}.code()));
    EXPECT_EQ(refusalError(Refusal::InUse), (SystemCode{EBUSY, ERROR_SHARING_VIOLATION}.code()));
    EXPECT_EQ(refusalError(Refusal::BadName), (SystemCode{EINVAL, ERROR_INVALID_NAME}.code()));
}

} // namespace
} // namespace echorift
