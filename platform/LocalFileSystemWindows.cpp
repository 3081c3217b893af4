#include "platform/FileSystem.h"
#include "platform/TemporaryName.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace echorift {
namespace {

// ReadFile and WriteFile take a 32-bit count; larger requests go in pieces.
constexpr std::size_t LargestTransfer = 1u << 30;

/// Windows' own code, so that its reason can be told in the user's language.
std::error_code lastSystemError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

class HandleOwner {
public:
    explicit HandleOwner(HANDLE handle) : m_handle(handle) {}
    ~HandleOwner() { closeHandle(); }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;

    HANDLE get() const { return m_handle; }
    bool closeHandle() {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle != INVALID_HANDLE_VALUE && CloseHandle(handle) != 0;
    }

private:
    HANDLE m_handle;
};

FileIdentity identityIn(const BY_HANDLE_FILE_INFORMATION& facts) {
    return {facts.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(facts.nFileIndexHigh) << 32) | facts.nFileIndexLow};
}

/// The identity of the file open at `handle`; none when the system does not tell it.
std::optional<FileIdentity> identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION facts{};
    if (!GetFileInformationByHandle(handle, &facts))
        return std::nullopt;
    return identityIn(facts);
}

class WindowsInputFile final : public InputFile {
public:
    explicit WindowsInputFile(HANDLE handle) : m_handle(handle), m_identity(identityOf(handle)) {}

    bool readExact(void* buffer, std::size_t size) override {
        auto* out = static_cast<char*>(buffer);
        while (size > 0) {
            DWORD got = 0;
            const auto wanted = static_cast<DWORD>(std::min(size, LargestTransfer));
            if (!ReadFile(m_handle.get(), out, wanted, &got, nullptr)) {
                m_error = lastSystemError();
                return false;
            }
            // Nothing read is the end of the file, which is no system's failure.
            if (got == 0) {
                m_error.clear();
                return false;
            }
            out += got;
            size -= got;
        }
        return true;
    }

    bool seek(std::int64_t position) override {
        // A position before the start comes from a damaged pack, not from the system.
        if (position < 0) {
            m_error.clear();
            return false;
        }
        LARGE_INTEGER distance;
        distance.QuadPart = position;
        if (SetFilePointerEx(m_handle.get(), distance, nullptr, FILE_BEGIN) != 0)
            return true;
        m_error = lastSystemError();
        return false;
    }

    std::optional<std::int64_t> size() override {
        LARGE_INTEGER length;
        if (GetFileSizeEx(m_handle.get(), &length) == 0) {
            m_error = lastSystemError();
            return std::nullopt;
        }
        return length.QuadPart;
    }
    std::optional<FileIdentity> identity() const override { return m_identity; }
    std::error_code lastError() const override { return m_error; }

private:
    HandleOwner m_handle;
    std::optional<FileIdentity> m_identity;
    std::error_code m_error;
};

/// A temporary name as wide characters; it is ASCII.
std::wstring wide(const std::string& name) {
    return {name.begin(), name.end()};
}

/// True for the codes that say nothing is at a path.
bool isMissing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// The output is written under a temporary name and closed before it is renamed: Windows renames
// no file that is open without delete sharing.
class WindowsOutputFile final : public OutputFile {
public:
    WindowsOutputFile(HANDLE handle, std::filesystem::path temporary)
        : m_handle(handle), m_temporary(std::move(temporary)) {}

    std::size_t write(const void* data, std::size_t size) override {
        const auto* in = static_cast<const char*>(data);
        std::size_t done = 0;
        while (done < size) {
            DWORD put = 0;
            const auto wanted = static_cast<DWORD>(std::min(size - done, LargestTransfer));
            if (!WriteFile(m_handle.get(), in + done, wanted, &put, nullptr)) {
                m_error = lastSystemError();
                break;
            }
            // A write that puts nothing has a full disk behind it.
            if (put == 0) {
                m_error.assign(ERROR_DISK_FULL, std::system_category());
                break;
            }
            done += put;
        }
        return done;
    }

    Placement placeNew(const std::filesystem::path& path) override {
        // Closed already when an earlier placing found the name taken.
        if (m_handle.get() != INVALID_HANDLE_VALUE && !m_handle.closeHandle()) {
            m_error = lastSystemError();
            return Placement::Failed;
        }
        if (MoveFileExW(m_temporary.c_str(), path.c_str(), 0) != 0) {
            m_temporary.clear();
            return Placement::Placed;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
            GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return Placement::NameTaken;
        m_error.assign(static_cast<int>(error), std::system_category());
        return Placement::Failed;
    }

    bool placeOver(const std::filesystem::path& path, const PathFacts& existing) override {
        m_handle.closeHandle();
        // Windows keeps a read-only file; Wine would replace it.
        if (existing.kind == PathKind::ReadOnlyFile) {
            m_error = refusalError(Refusal::ReadOnly);
            return false;
        }
        if (MoveFileExW(m_temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
            m_error = lastSystemError();
            return false;
        }
        m_temporary.clear();
        return true;
    }

    bool discard() override {
        m_handle.closeHandle();
        if (m_temporary.empty())
            return true;
        if (DeleteFileW(m_temporary.c_str()) == 0) {
            m_error = lastSystemError();
            return false;
        }
        m_temporary.clear();
        return true;
    }

    std::error_code lastError() const override { return m_error; }

private:
    HandleOwner m_handle;
    std::filesystem::path m_temporary;
    std::error_code m_error;
};

class WindowsFileSystem final : public FileSystem {
public:
    Opened<InputFile> openForReading(const std::filesystem::path& path) override {
        // Others may read the pack, but nobody may write, rename or delete it while it is open.
        const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return {nullptr, lastSystemError()};
        auto file = std::make_unique<WindowsInputFile>(handle);
        // Devices such as CON or a pipe open too, but are no pack.
        if (GetFileType(handle) != FILE_TYPE_DISK)
            return {nullptr, refusalError(Refusal::NotAFile)};
        return {std::move(file), {}};
    }

    Opened<OutputFile> createOutput(const std::filesystem::path& folder) override {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path path =
                folder / wide(attempt == 0 ? reusedTemporaryName() : freshTemporaryName());
            const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE)
                return {std::make_unique<WindowsOutputFile>(handle, std::move(path)), {}};
            if (GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        return {nullptr, lastSystemError()};
    }

    PathFacts inspect(const std::filesystem::path& path) override {
        std::error_code error;
        const PathKind kind = kindAt(path, error);
        if (kind != PathKind::RegularFile && kind != PathKind::ReadOnlyFile &&
            kind != PathKind::Link)
            return {kind, std::nullopt, error};
        return {kind, identify(path).identity, {}};
    }

    FileFacts identify(const std::filesystem::path& path) override {
        // No access asked for, so that a file others hold open still answers; a folder opens
        // with backup semantics.
        HandleOwner handle(
            CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (handle.get() == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            return {isMissing(code) ? PathKind::Missing : PathKind::Unknown, std::nullopt, 0,
                    std::error_code(static_cast<int>(code), std::system_category())};
        }
        // Devices such as CON open too, but are no file.
        if (GetFileType(handle.get()) != FILE_TYPE_DISK)
            return {PathKind::Other, std::nullopt, 0, {}};
        BY_HANDLE_FILE_INFORMATION facts{};
        if (!GetFileInformationByHandle(handle.get(), &facts))
            return {PathKind::Unknown, std::nullopt, 0, lastSystemError()};
        if ((facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return {PathKind::Directory, identityIn(facts), 0, {}};
        const auto size = static_cast<std::int64_t>(
            (static_cast<std::uint64_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow);
        return {PathKind::RegularFile, identityIn(facts), size, {}};
    }

    FolderListing listFolder(const std::filesystem::path& folder) override {
        WIN32_FIND_DATAW found{};
        const HANDLE search =
            FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found,
                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (search == INVALID_HANDLE_VALUE)
            return {{}, searchError(folder)};
        FolderListing listing;
        do {
            const std::wstring_view name = found.cFileName;
            if (name != L"." && name != L"..")
                listing.entries.push_back({std::filesystem::path(name), entryKind(folder, found)});
        } while (FindNextFileW(search, &found));
        const DWORD code = GetLastError();
        FindClose(search);
        if (code != ERROR_NO_MORE_FILES)
            listing = {{}, std::error_code(static_cast<int>(code), std::system_category())};
        return listing;
    }

    std::error_code makeFolder(const std::filesystem::path& folder) override {
        return CreateDirectoryW(folder.c_str(), nullptr) ? std::error_code() : lastSystemError();
    }

    std::error_code removeEmptyFolder(const std::filesystem::path& folder) override {
        return RemoveDirectoryW(folder.c_str()) ? std::error_code() : lastSystemError();
    }

    std::filesystem::path followLinks(const std::filesystem::path& path) override {
        std::error_code error;
        std::filesystem::path target = std::filesystem::canonical(path, error);
        return error ? path : target;
    }

private:
    static PathKind kindAt(const std::filesystem::path& path, std::error_code& error) {
        // The attributes of a reparse point are its own, not those of what it points to.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
                return PathKind::Missing;
            error.assign(static_cast<int>(code), std::system_category());
            return PathKind::Unknown;
        }
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return PathKind::Link;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return PathKind::Directory;
        if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0)
            return PathKind::Other;
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
            return PathKind::ReadOnlyFile;
        // Windows keeps the files it relies on (desktop.ini, thumbs.db) under the system
        // attribute: those are left alone. A merely hidden file is replaced like any other.
        if ((attributes & FILE_ATTRIBUTE_SYSTEM) != 0)
            return PathKind::Other;
        return PathKind::RegularFile;
    }

    /// What a name that a search of `folder` found is; a link is followed only to a file.
    EntryKind entryKind(const std::filesystem::path& folder, const WIN32_FIND_DATAW& found) {
        const DWORD attributes = found.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return EntryKind::Other;
            return identify(folder / found.cFileName).kind == PathKind::RegularFile
                       ? EntryKind::File
                       : EntryKind::Other;
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return EntryKind::Folder;
        return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryKind::Other : EntryKind::File;
    }

    /// Why a search of `folder` found nothing. A file where the folder should be gives
    /// ERROR_DIRECTORY ("the directory name is invalid"), Windows' own ENOTDIR, whichever code
    /// the search gave.
    static std::error_code searchError(const std::filesystem::path& folder) {
        DWORD code = GetLastError();
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            code = ERROR_DIRECTORY;
        else if (attributes == INVALID_FILE_ATTRIBUTES && code == ERROR_FILE_NOT_FOUND)
            code = ERROR_PATH_NOT_FOUND;
        else if (code == ERROR_FILE_NOT_FOUND)
            return {}; // An empty drive: not even "." is there.
        return {static_cast<int>(code), std::system_category()};
    }
};

} // namespace

std::error_code refusalError(Refusal refusal) {
    DWORD code = ERROR_ACCESS_DENIED;
    switch (refusal) {
    case Refusal::ReadOnly:
    case Refusal::IsFolder:
        break;
    case Refusal::NotAFile:
        code = ERROR_NOT_SUPPORTED;
        break;
    case Refusal::InUse:
        code = ERROR_SHARING_VIOLATION;
        break;
    case Refusal::BadName:
        code = ERROR_INVALID_NAME;
        break;
    }
    return {static_cast<int>(code), std::system_category()};
}

FileSystem& localFileSystem() {
    static WindowsFileSystem fileSystem;
    return fileSystem;
}

FileSystem& basicLocalFileSystem() {
    return localFileSystem();
}

} // namespace echorift
