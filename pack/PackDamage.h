#pragma once

#include <cstdint>

namespace echorift {

/// What of a pack lies outside it, as a run finds it: the pack's own fault, where a system
/// reason would otherwise explain a failure.
struct PackDamage {
    enum class Kind {
        None,
        NoEntryCount,  ///< The pack is too short to hold its entry count.
        RecordOutside, ///< The directory record of entry `index` lies outside the pack.
        EntryOutside,  ///< The data of entry `index` lies, wholly or partly, outside the pack.
    };
    Kind kind = Kind::None;
    std::int32_t index = 0; ///< The entry concerned, from 1.

    explicit operator bool() const { return kind != Kind::None; }
    bool operator==(const PackDamage&) const = default;
};

} // namespace echorift
