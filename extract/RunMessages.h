#pragma once

#include "pack/PackDamage.h"

#include <string>

namespace echorift {

/// The pack could not be opened.
inline constexpr const char* PackOpenFailedMessage = "ファイルがオープンできません。";
/// Reading the pack, testing or replacing an output, or writing it failed.
inline constexpr const char* FileAccessErrorMessage = "ファイルアクセスエラーです。";
/// The output file could not be created (or its name is one the file system refuses).
inline constexpr const char* OutputOpenFailedMessage = "書き込み先ファイルがオープンできません。";
/// The output folder, or a folder above it, could not be made.
inline constexpr const char* OutputFolderNotMadeMessage = "出力先フォルダを作成できません。";
/// Memory ran out.
inline constexpr const char* OutOfMemoryMessage = "メモリが不足しています。";
/// Goes before the text of an exception that nothing else explains.
inline constexpr const char* UnexpectedErrorMessage = "予期しないエラーです: ";

/// What is wrong with a damaged pack, in the user's words, UTF-8, where the system's reason would
/// stand: "150 番目の項目がパックの外にあります（パックが途中で切れています）"; empty for none.
std::string packDamageText(const PackDamage& damage);

/// What to tell the user of the exception being handled: OutOfMemoryMessage for std::bad_alloc,
/// otherwise UnexpectedErrorMessage with the exception's text. Call it only inside a catch block.
std::string currentExceptionMessage();

} // namespace echorift
