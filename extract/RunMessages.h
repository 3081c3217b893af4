#pragma once

namespace echorift {

/// The pack could not be opened.
inline constexpr const char* PackOpenFailedMessage = "ファイルがオープンできません。";
/// Reading the pack, testing or replacing an output, or writing it failed.
inline constexpr const char* FileAccessErrorMessage = "ファイルアクセスエラーです。";
/// The output file could not be created (or its name is one the file system refuses).
inline constexpr const char* OutputOpenFailedMessage = "書き込み先ファイルがオープンできません。";

} // namespace echorift
