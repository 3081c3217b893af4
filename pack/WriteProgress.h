#pragma once

#include <chrono>
#include <cstdint>

namespace echorift {

/// Hears how far a pack's write has come, and may stop it between two steps.
class WriteProgress {
public:
    virtual ~WriteProgress() = default;
    /// `written` of the new pack's `total` bytes are written; false stops the write, which then
    /// leaves nothing behind.
    virtual bool carryOn(std::int64_t written, std::int64_t total) = 0;
    /// The clock the write times its steps by; a test's progress sets it by hand.
    virtual std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
};

} // namespace echorift
