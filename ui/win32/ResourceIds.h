#pragma once

namespace echorift {

// The numbers the resource script (packaging/windows/echorift.rc.in) gives its resources.
inline constexpr int ProgramIconId = 1;
inline constexpr int HandCursorId = 2;
inline constexpr int PackIconId = 3;
inline constexpr int PackTypeNameId = 101;

} // namespace echorift
