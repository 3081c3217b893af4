/*
 * The Qt side of the main window's rules that need no widget: the same trimming, key filter and
 * skip count parser as on UTF-16 strings, plus the output folder's normalisation, the check of the
 * pack path, the path taken from a drop of URLs and the centring of a frame on a screen. Each
 * works on the values it is given alone.
 */
#include "MainWindowLogic.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace echorift {

QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only U+0020 is trimmed, from both ends; text of spaces alone gives an empty string.
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool isDiscardedKey(QChar typed) {
    const char16_t code = typed.unicode();
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z');
}

std::optional<std::int16_t> skipCountFromText(const QString& text) {
    const QString number = trimSpaces(text);
    const auto digitAt = [&number](qsizetype at) {
        const char16_t code = at < number.size() ? number.at(at).unicode() : u'\0';
        return code >= u'0' && code <= u'9' ? code - u'0' : -1;
    };

    qsizetype at = 0;
    bool negative = false;
    if (at < number.size() && (number.at(at) == u'+' || number.at(at) == u'-')) {
        negative = number.at(at) == u'-';
        ++at;
    }

    // Anything from this on is out of range anyway; capping keeps long pasted text harmless.
    constexpr std::int64_t Capped = 1'000'000;
    std::int64_t whole = 0;
    int digits = 0;
    for (; digitAt(at) >= 0; ++at, ++digits)
        whole = std::min<std::int64_t>(whole * 10 + digitAt(at), Capped);

    int firstFraction = 0;
    bool laterFraction = false;
    if (at < number.size() && number.at(at) == u'.') {
        // Only the first fraction digit decides the rounding; later digits only say whether
        // anything nonzero follows it, so "1.50" still counts as exactly half and gives 2.
        for (int place = 0; digitAt(++at) >= 0; ++place, ++digits) {
            if (place == 0)
                firstFraction = digitAt(at);
            else
                laterFraction = laterFraction || digitAt(at) != 0;
        }
    }
    if (at != number.size() || digits == 0)
        return std::nullopt;

    const bool half = firstFraction == 5 && !laterFraction;
    if (firstFraction > 5 || (firstFraction == 5 && laterFraction) || (half && whole % 2 != 0))
        ++whole;
    const std::int64_t value = negative ? -whole : whole;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

QString normaliseOutputFolder(const QString& text, const QString& ownFolder, SeparatorRules rules) {
    QString folder = trimSpaces(text);
    if (folder.isEmpty())
        folder = ownFolder;
    // Exactly one separator goes: "C:\out\\" becomes "C:\out\"; a trailing slash goes only under
    // Posix rules.
    if (folder.endsWith(u'\\') || (rules == SeparatorRules::Posix && folder.endsWith(u'/')))
        folder.chop(1);
    return folder;
}

PackCheck checkPack(const QString& src) {
    if (src.isEmpty())
        return PackCheck::NoPath;
    const QFileInfo file(src);
    // A path to a folder counts as missing, not as a pack without data.
    if (!file.exists() || file.isDir())
        return PackCheck::Missing;
    return file.size() > 0 ? PackCheck::Ready : PackCheck::NoData;
}

QString droppedFilePath(const QList<QUrl>& urls) {
    // Only the first URL counts, and only when it names a local file; its separators become the
    // platform's own.
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return {};
    return trimSpaces(QDir::toNativeSeparators(urls.front().toLocalFile()));
}

QPoint centredTopLeft(const QRect& screen, const QSize& outer) {
    const auto half = [](int room) {
        // Floor, not truncation: a frame 3 pixels wider than the screen gives floor(-1.5) = -2, so
        // it sticks out by 2 on the left and 1 on the right.
        return static_cast<int>(std::floor(static_cast<float>(room) / 2.0f));
    };
    return {screen.left() + half(screen.width() - outer.width()),
            screen.top() + half(screen.height() - outer.height())};
}

} // namespace echorift
