/*
 * Plays one entry's sound through the system's waveOut device, using a fixed ring of buffers. play
 * opens a reader and a message-only window, opens the device so that its MM_WOM_DONE notices are
 * posted to that window, and fills each buffer in turn. Each notice refills the buffer it returns.
 * When the reader yields nothing more and no buffer is still queued, playback stops and soundEnded
 * is called. play calls stop first, so a new sound always ends the previous one, and stop releases
 * the device, window, reader and buffers in that order.
 */
#include "ui/win32/WaveSoundOutput.h"

#include "ui/text/FailureDetail.h"
#include "ui/win32/WideText.h"
#include "ui/win32/WindowHelpers.h"

#include <mmreg.h>

#include <algorithm>

namespace echorift {
namespace {

// The sample kinds of WAVEFORMATEXTENSIBLE, as the system's media headers define them.
constexpr GUID PcmSubtype{
    0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr GUID FloatSubtype{
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

/// The speakers of the usual layouts of `channels`; none named for any other count.
DWORD speakersFor(std::uint16_t channels) {
    // For 3, 5, 7 or more channels the mask is 0, so no speaker positions are named.
    switch (channels) {
    case 1:
        return SPEAKER_FRONT_CENTER;
    case 2:
        return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    case 4:
        return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT;
    case 6:
        return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_FRONT_CENTER |
               SPEAKER_LOW_FREQUENCY | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT;
    case 8:
        return SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT | SPEAKER_FRONT_CENTER |
               SPEAKER_LOW_FREQUENCY | SPEAKER_BACK_LEFT | SPEAKER_BACK_RIGHT | SPEAKER_SIDE_LEFT |
               SPEAKER_SIDE_RIGHT;
    default:
        return 0;
    }
}

/// The wave format of `sound`: the plain one for mono and stereo of 8 or 16 bits and for float,
/// the extensible one where the system asks for it (more channels, 24 and 32-bit integers).
WAVEFORMATEXTENSIBLE waveFormatOf(const EntrySound& sound) {
    WAVEFORMATEXTENSIBLE format{};
    WAVEFORMATEX& plain = format.Format;
    plain.nChannels = sound.channels;
    plain.nSamplesPerSec = sound.sampleRate;
    plain.wBitsPerSample = sound.bitsPerSample;
    // For example, stereo 16-bit at 44100 Hz gives 4-byte frames and 176400 bytes a second.
    plain.nBlockAlign = static_cast<WORD>(sound.channels * sound.bitsPerSample / 8);
    plain.nAvgBytesPerSec = sound.sampleRate * plain.nBlockAlign;
    // Stereo 24-bit, or any integer sound of more than two channels, takes the extensible branch.
    if (sound.channels <= 2 && (sound.floatingPoint || sound.bitsPerSample <= 16)) {
        plain.wFormatTag = sound.floatingPoint ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
        return format;
    }
    plain.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    // This counts the bytes that follow WAVEFORMATEX, 22 in the extensible layout.
    plain.cbSize = sizeof format - sizeof plain;
    format.Samples.wValidBitsPerSample = sound.bitsPerSample;
    format.dwChannelMask = speakersFor(sound.channels);
    format.SubFormat = sound.floatingPoint ? FloatSubtype : PcmSubtype;
    return format;
}

} // namespace

WaveSoundOutput::WaveSoundOutput(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

WaveSoundOutput::~WaveSoundOutput() {
    stop();
}

bool WaveSoundOutput::play(const EntrySound& sound) {
    stop();
    m_failureReason.clear();
    m_reader = std::make_unique<EntrySoundReader>(sound, m_fileSystem);
    if (!m_reader->isOpen()) {
        m_failureReason = systemReason(m_reader->openError());
        m_reader.reset();
        return false;
    }
    registerWindowClass(ClassName, forwardToObject<WaveSoundOutput>, false, nullptr);
    // HWND_MESSAGE makes a window that only receives messages and is never shown; `this` is passed
    // as its creation parameter.
    m_notices = CreateWindowExW(0, ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), this);
    const WAVEFORMATEXTENSIBLE format = waveFormatOf(sound);
    // A failed window counts as MMSYSERR_ERROR, so it takes the same failure path as a failed
    // device open.
    const MMRESULT opened =
        m_notices == nullptr
            ? MMSYSERR_ERROR
            : waveOutOpen(&m_device, WAVE_MAPPER, &format.Format,
                          reinterpret_cast<DWORD_PTR>(m_notices), 0, CALLBACK_WINDOW);
    if (opened != MMSYSERR_NOERROR) {
        m_device = nullptr;
        // The failure reason stays empty when the system has no text for the error.
        std::array<wchar_t, MAXERRORLENGTH> reason{};
        if (waveOutGetErrorTextW(opened, reason.data(), MAXERRORLENGTH) == MMSYSERR_NOERROR)
            m_failureReason = toU16(reason.data());
        // This stop releases the window and the reader that were already made.
        stop();
        return false;
    }
    // A quarter of a second in each buffer, in whole frames.
    const std::size_t frame = format.Format.nBlockAlign;
    // At 176400 bytes a second with 4-byte frames: 176400 / 4 / 4 = 11025 frames, or 44100 bytes.
    // The max keeps at least one frame at very low rates.
    const std::size_t size =
        std::max<std::size_t>(format.Format.nAvgBytesPerSec / 4 / frame, 1) * frame;
    m_buffers.assign(size * BufferCount, 0);
    for (std::size_t i = 0; i < BufferCount; ++i) {
        m_headers[i] = WAVEHDR{};
        m_headers[i].lpData = m_buffers.data() + i * size;
        // dwUser keeps each buffer's capacity, because dwBufferLength is overwritten with the
        // bytes actually read.
        m_headers[i].dwUser = size;
        m_queued[i] = false;
    }
    // Filling stops at the first buffer the reader cannot fill, so the buffers after it stay
    // unqueued.
    for (WAVEHDR& header : m_headers)
        if (!queue(header))
            break;
    // A sound that yields no data at all is stopped at once, yet play still reports success and
    // soundEnded is not called.
    if (std::none_of(m_queued.begin(), m_queued.end(), [](bool queued) { return queued; }))
        stop();
    return true;
}

bool WaveSoundOutput::queue(WAVEHDR& header) {
    const std::size_t got = m_reader->read(header.lpData, static_cast<std::size_t>(header.dwUser));
    // A read of zero bytes, whether at the end or on failure, leaves the buffer unqueued.
    if (got == 0)
        return false;
    header.dwBufferLength = static_cast<DWORD>(got);
    header.dwFlags = 0;
    if (waveOutPrepareHeader(m_device, &header, sizeof header) != MMSYSERR_NOERROR)
        return false;
    // A buffer that fails to go out is unprepared here, since it will never come back as done.
    if (waveOutWrite(m_device, &header, sizeof header) != MMSYSERR_NOERROR) {
        waveOutUnprepareHeader(m_device, &header, sizeof header);
        return false;
    }
    m_queued[static_cast<std::size_t>(&header - m_headers.data())] = true;
    return true;
}

void WaveSoundOutput::bufferDone(WAVEHDR& header) {
    const auto index = static_cast<std::size_t>(&header - m_headers.data());
    // A notice for a buffer that is no longer queued is ignored.
    if (!m_queued[index])
        return;
    waveOutUnprepareHeader(m_device, &header, sizeof header);
    m_queued[index] = false;
    // While other buffers are still playing, a failed refill only retires this one; the end comes
    // with the last buffer returned.
    if (!queue(header) &&
        std::none_of(m_queued.begin(), m_queued.end(), [](bool queued) { return queued; })) {
        stop();
        soundEnded();
    }
}

void WaveSoundOutput::stop() {
    if (m_device != nullptr) {
        // Hands every buffer back at once, played or not.
        waveOutReset(m_device);
        for (std::size_t i = 0; i < BufferCount; ++i)
            if (m_queued[i])
                waveOutUnprepareHeader(m_device, &m_headers[i], sizeof m_headers[i]);
        m_queued.fill(false);
        waveOutClose(m_device);
        m_device = nullptr;
    }
    // Notices of the closed device still on their way die with the window.
    if (m_notices != nullptr) {
        const HWND notices = m_notices;
        // The member is cleared before destruction, so any message that arrives meanwhile fails
        // handleMessage's window check.
        m_notices = nullptr;
        DestroyWindow(notices);
    }
    m_reader.reset();
    m_buffers.clear();
    m_buffers.shrink_to_fit();
}

LRESULT WaveSoundOutput::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Checking both the window and the device drops notices from an earlier device or window.
    if (message == MM_WOM_DONE && window == m_notices &&
        reinterpret_cast<HWAVEOUT>(wParam) == m_device) {
        auto* header = reinterpret_cast<WAVEHDR*>(lParam);
        // Only headers inside this object's own array are treated as buffers.
        if (header >= m_headers.data() && header < m_headers.data() + BufferCount)
            bufferDone(*header);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace echorift
