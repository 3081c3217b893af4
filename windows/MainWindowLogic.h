#pragma once

#include <QChar>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace echorift {

/// The text without its leading and trailing spaces; tabs and every other character stay.
QString trimSpaces(const QString& text);

/// True for the keys that the skip count's field discards: the letters A to Z and a to z.
bool isDiscardedKey(QChar typed);

/// The skip count's text as a 16-bit signed number: a decimal number with optional spaces around
/// it, an optional sign and an optional fraction, rounded half to even ("2.5" gives 2, "3.5"
/// gives 4). Nothing when the text is no such number or lies outside -32768 to 32767.
std::optional<std::int16_t> skipCountFromText(const QString& text);

/// Which trailing separator an output folder loses.
enum class SeparatorRules {
    Windows, ///< A backslash only.
    Posix,   ///< A backslash or a slash.
};

#ifdef _WIN32
inline constexpr SeparatorRules HostSeparatorRules = SeparatorRules::Windows;
#else
inline constexpr SeparatorRules HostSeparatorRules = SeparatorRules::Posix;
#endif

/// The output folder of a run: the text trimmed of spaces, `ownFolder` when nothing is left,
/// then one trailing separator removed.
QString normaliseOutputFolder(const QString& text, const QString& ownFolder,
                              SeparatorRules rules = HostSeparatorRules);

/// What the extract command finds at the pack path before it starts a run.
enum class PackCheck {
    Ready,   ///< A file (of any kind, never a folder) with data.
    NoPath,  ///< The path is empty.
    Missing, ///< Nothing but a folder or nothing at all is there.
    NoData,  ///< The file is empty or its size cannot be read.
};

/// Checks exactly the path `src`, without wildcards.
PackCheck checkPack(const QString& src);

/// The path a drop of `urls` puts into a field: the first of them, trimmed of spaces, when it is
/// a local file path; empty for anything else.
QString droppedFilePath(const QList<QUrl>& urls);

/// Where the top left corner of a window's frame goes so that a frame of `outer` size is centred
/// on `screen`; half pixels are dropped.
QPoint centredTopLeft(const QRect& screen, const QSize& outer);

} // namespace echorift
