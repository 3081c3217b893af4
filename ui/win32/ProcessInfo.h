#pragma once

#include <string>

namespace echorift {

/// The command line's argument text, everything after the program's name and the blanks that
/// follow it, neither split nor unquoted.
std::wstring programArgumentText();

/// The folder that holds the program, without a trailing backslash except for a drive's root.
std::wstring programFolder();

/// True when a file can be made in `folder` now: a probe file is made there, new and hidden,
/// and the system deletes it as its handle closes.
bool folderIsWritable(const std::wstring& folder);

/// The user's profile folder (C:\Users\name), or empty when the system does not tell it.
std::wstring userProfileFolder();

/// The output folder offered before the user chooses one, for the program in `ownFolder` (see
/// defaultOutputFolder).
std::wstring initialOutputFolder(const std::wstring& ownFolder = programFolder());

} // namespace echorift
