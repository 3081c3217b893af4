#pragma once

#include "platform/FileSystem.h"
#include "ui/playback/EntrySound.h"
#include "ui/playback/EntrySoundReader.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <mmsystem.h>

namespace echorift {

/// Plays an entry through the system's wave output. A few buffers take turns: each one the
/// device has played is refilled from the pack when its notice arrives through this thread's
/// message loop, so memory stays the same however long the entry is, and no thread is started.
class WaveSoundOutput final : public SoundOutput {
public:
    static constexpr const wchar_t* ClassName = L"EchoriftWaveOutput";

    /// Reads the packs through `fileSystem`.
    explicit WaveSoundOutput(FileSystem& fileSystem = localFileSystem());
    ~WaveSoundOutput() override;
    WaveSoundOutput(const WaveSoundOutput&) = delete;
    WaveSoundOutput& operator=(const WaveSoundOutput&) = delete;

    bool play(const EntrySound& sound) override;
    void stop() override;
    std::u16string failureReason() const override { return m_failureReason; }
    /// True from a start until the sound has played to its end or was stopped.
    bool playing() const { return m_device != nullptr; }

    /// The window procedure's work for the hidden window that receives the device's notices.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static constexpr std::size_t BufferCount = 4;

    /// Fills `header`'s buffer from the entry and hands it to the device; false at the end.
    bool queue(WAVEHDR& header);
    void bufferDone(WAVEHDR& header);

    FileSystem& m_fileSystem;
    HWND m_notices = nullptr;
    HWAVEOUT m_device = nullptr;
    std::unique_ptr<EntrySoundReader> m_reader;
    std::array<WAVEHDR, BufferCount> m_headers{};
    std::array<bool, BufferCount> m_queued{};
    std::vector<char> m_buffers;
    std::u16string m_failureReason;
};

} // namespace echorift
