#pragma once

#include "support/FaultyFileSystem.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace echorift::test {

/// Holds every read of `size` bytes or more through `fileSystem` (an entry's data, alone or with
/// the entries read ahead with it, in the tests that use it) until `release`, so that a test can
/// abort a batch while entries are surely in hand.
class HeldReads {
public:
    HeldReads(FaultyFileSystem& fileSystem, std::size_t size) {
        fileSystem.onRead = [this, size](std::size_t read) {
            if (read < size)
                return;
            std::unique_lock lock(m_mutex);
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        };
    }
    /// A failing test must not leave a batch's threads waiting.
    ~HeldReads() { release(); }
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

    /// Waits until a read is held.
    void waitForOne() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    /// Lets the held reads and every later one go on.
    void release() {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

} // namespace echorift::test
