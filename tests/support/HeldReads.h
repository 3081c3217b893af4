#pragma once

#include "support/FaultyFileSystem.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace echorift::test {

/// A file system that holds every read of `size` bytes or more (an entry's data, alone or with
/// the entries read ahead with it, in the tests that use it), from the first, until the test has
/// done what it does while they are held: a batch run through `fileSystem` is surely inside its
/// entries while the test aborts it.
class HeldReads {
public:
    explicit HeldReads(std::size_t size) {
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

    /// Waits until a read is held, does `action` (an abort, and what the test looks at then),
    /// then lets the held reads and every later one go on, whether or not `action` returned
    /// early.
    template <typename Action> void whileHeld(Action&& action) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_held; });
        }
        struct Releaser {
            HeldReads& reads;
            ~Releaser() { reads.release(); }
        } releaser{*this};
        action();
    }

    /// What the batch reads and writes through.
    FaultyFileSystem fileSystem;

private:
    /// Lets the held reads and every later one go on.
    void release() {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

} // namespace echorift::test
