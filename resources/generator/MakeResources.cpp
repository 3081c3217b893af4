// Draws the program icon, the pack icon and the hand cursor and writes them as the files that
// resources.qrc and the Windows resource script compile in:
//   echorift_make_resources <resources folder>          writes the files
//   echorift_make_resources --check <resources folder>  exits 1 when a file differs from the art
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

/// The 16 colours of the classic Windows palette, in palette order.
constexpr std::array<QRgb, 16> Palette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};
enum Colour : std::uint8_t { Black = 0, Navy = 4, Silver = 7, Blue = 12, Yellow = 11, White = 15 };
constexpr std::uint8_t Transparent = 0xff;

/// A square picture in palette indexes; Transparent marks the pixels that show what is behind.
struct Art {
    int size;
    std::vector<std::uint8_t> pixels;

    explicit Art(int side)
        : size(side), pixels(static_cast<std::size_t>(side * side), Transparent) {}
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * size + x)]; }
    void set(int x, int y, std::uint8_t colour) {
        pixels[static_cast<std::size_t>(y * size + x)] = colour;
    }
};

/// One vertical bar of the waveform: its left column and how far it reaches above and below
/// the middle line.
struct Bar {
    int x;
    int reach;
};

/// The icon: a rounded tile, navy above and blue below like the About window's gradient, with
/// a yellow waveform across it.
Art drawIcon(int size, int corner, int barWidth, const std::vector<Bar>& bars) {
    Art art(size);
    const int last = size - 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = std::min(x, last - x);
            const int dy = std::min(y, last - y);
            if (dx + dy < corner) {
                continue;
            }
            const bool edge = dx == 0 || dy == 0 || dx + dy == corner;
            art.set(x, y, edge ? Black : (y < size / 2 ? Navy : Blue));
        }
    }
    const int middle = size / 2;
    for (const Bar& bar : bars) {
        for (int y = middle - bar.reach; y < middle + bar.reach; ++y) {
            for (int x = bar.x; x < bar.x + barWidth; ++x) {
                art.set(x, y, Yellow);
            }
        }
    }
    return art;
}

Art icon32() {
    return drawIcon(32, 3, 2,
                    {{5, 3}, {8, 6}, {11, 10}, {14, 12}, {17, 8}, {20, 11}, {23, 5}, {26, 2}});
}

Art icon16() {
    return drawIcon(16, 2, 1, {{3, 2}, {5, 4}, {7, 6}, {9, 3}, {11, 5}, {13, 2}});
}

/// The page of a pack file: a white sheet with its top right corner folded down and the
/// program's waveform across it in navy, so that a pack shows whose it is.
Art drawPackIcon(int size, int margin, int fold, int barWidth, int middle,
                 const std::vector<Bar>& bars) {
    Art art(size);
    const int left = margin;
    const int right = size - 1 - margin;
    const int top = 0;
    const int bottom = size - 1;
    const int foldLeft = right - fold;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int intoCorner = x - foldLeft;
            const int belowTop = y - top;
            if (intoCorner > belowTop) {
                continue; // cut off by the fold
            }
            const bool inFlap = intoCorner >= 0 && belowTop <= fold;
            const bool edge = x == left || x == right || y == top || y == bottom ||
                              intoCorner == belowTop ||
                              (inFlap && (intoCorner == 0 || belowTop == fold));
            art.set(x, y, edge ? Black : (inFlap ? Silver : White));
        }
    }
    for (const Bar& bar : bars) {
        for (int y = middle - bar.reach; y < middle + bar.reach; ++y) {
            for (int x = bar.x; x < bar.x + barWidth; ++x) {
                art.set(x, y, Navy);
            }
        }
    }
    return art;
}

Art packIcon32() {
    return drawPackIcon(32, 4, 8, 2, 19, {{7, 2}, {10, 5}, {13, 8}, {16, 6}, {19, 8}, {22, 3}});
}

Art packIcon16() {
    return drawPackIcon(16, 2, 4, 1, 9, {{4, 1}, {6, 3}, {8, 4}, {10, 2}});
}

constexpr std::uint32_t HandHotSpotX = 13;
constexpr std::uint32_t HandHotSpotY = 9;

/// The pointer over the mail address: a white hand with a black outline and cuff, index finger
/// up. Its hot spot (13, 9) is the top of the finger.
Art handCursor() {
    static constexpr std::array<std::string_view, 32> Rows = {
        "................................", "................................",
        "................................", "................................",
        "................................", "................................",
        "................................", "................................",
        "............XXX.................", "...........XoooX................",
        "...........XoooX................", "...........XoooX................",
        "...........XoooX................", "...........XoooXXXX.............",
        "...........XoooXoooXXXX.........", "...........XoooXoooXoooXXX......",
        ".....XXX...XoooXoooXoooXooX.....", "....XoooX..XoooXoooXoooXooX.....",
        "....XooooX.XoooXoooXoooXooX.....", ".....XooooooooooooooooooooX.....",
        "......XoooooooooooooooooooX.....", ".......XooooooooooooooooooX.....",
        "........XoooooooooooooooooX.....", ".........XooooooooooooooooX.....",
        "..........XooooooooooooooX......", "...........XooooooooooooX.......",
        "...........XXXXXXXXXXXXXX.......", "...........XXXXXXXXXXXXXX.......",
        "...........XXXXXXXXXXXXXX.......", "...........XXXXXXXXXXXXXX.......",
        "................................", "................................",
    };
    static_assert(std::all_of(Rows.begin(), Rows.end(),
                              [](std::string_view row) { return row.size() == 32; }));
    Art art(32);
    for (int y = 0; y < 32; ++y) {
        const std::string_view row = Rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < 32; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            if (c != '.') {
                art.set(x, y, c == 'X' ? Black : White);
            }
        }
    }
    return art;
}

QImage toImage(const Art& art) {
    QImage image(art.size, art.size, QImage::Format_ARGB32);
    for (int y = 0; y < art.size; ++y) {
        for (int x = 0; x < art.size; ++x) {
            const std::uint8_t index = art.at(x, y);
            image.setPixel(x, y, index == Transparent ? qRgba(0, 0, 0, 0) : Palette[index]);
        }
    }
    return image;
}

void appendLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

/// The header of an icon or cursor image: a square of `size` pixels whose colour rows are
/// followed by as many mask rows, `imageBytes` of both.
void appendImageHeader(QByteArray& out, int size, int bitsPerPixel, int imageBytes) {
    appendLe(out, 40, 4);
    appendLe(out, static_cast<std::uint32_t>(size), 4);
    appendLe(out, static_cast<std::uint32_t>(size * 2), 4); // colour rows plus mask rows
    appendLe(out, 1, 2);
    appendLe(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
    appendLe(out, 0, 4);
    appendLe(out, static_cast<std::uint32_t>(imageBytes), 4);
    appendLe(out, 0, 16);
}

/// One icon image as a 4-bit device-independent bitmap: header, palette, colour rows and the
/// transparency mask, both bottom-up with rows padded to 4 bytes.
QByteArray toIconBitmap(const Art& art) {
    const int colourStride = (art.size / 2 + 3) / 4 * 4;
    const int maskStride = (art.size / 8 + 3) / 4 * 4;
    QByteArray out;
    appendImageHeader(out, art.size, 4, (colourStride + maskStride) * art.size);
    for (const QRgb rgb : Palette) {
        out.append(static_cast<char>(qBlue(rgb)));
        out.append(static_cast<char>(qGreen(rgb)));
        out.append(static_cast<char>(qRed(rgb)));
        out.append('\0');
    }
    for (int y = art.size - 1; y >= 0; --y) {
        QByteArray row(colourStride, '\0');
        for (int x = 0; x < art.size; ++x) {
            const std::uint8_t index =
                art.at(x, y) == Transparent ? std::uint8_t{Black} : art.at(x, y);
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = art.size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < art.size; ++x) {
            if (art.at(x, y) == Transparent) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
    return out;
}

QByteArray toIco(const std::vector<Art>& images) {
    QByteArray out;
    appendLe(out, 0, 2);
    appendLe(out, 1, 2); // an icon, not a cursor
    appendLe(out, static_cast<std::uint32_t>(images.size()), 2);
    std::vector<QByteArray> bitmaps;
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const Art& art : images) {
        bitmaps.push_back(toIconBitmap(art));
        appendLe(out, static_cast<std::uint32_t>(art.size), 1);
        appendLe(out, static_cast<std::uint32_t>(art.size), 1);
        appendLe(out, 16, 1);
        appendLe(out, 0, 1);
        appendLe(out, 1, 2);
        appendLe(out, 4, 2);
        appendLe(out, static_cast<std::uint32_t>(bitmaps.back().size()), 4);
        appendLe(out, offset, 4);
        offset += static_cast<std::uint32_t>(bitmaps.back().size());
    }
    for (const QByteArray& bitmap : bitmaps) {
        out.append(bitmap);
    }
    return out;
}

/// The hand as a Windows cursor file: one 32 × 32 two-colour image with its hot spot at (13, 9).
QByteArray toCursor(const Art& art) {
    const int stride = (art.size / 8 + 3) / 4 * 4;
    QByteArray bitmap;
    appendImageHeader(bitmap, art.size, 1, stride * art.size * 2);
    appendLe(bitmap, 0x00000000, 4); // black
    appendLe(bitmap, 0x00ffffff, 4); // white
    for (const bool mask : {false, true}) {
        for (int y = art.size - 1; y >= 0; --y) {
            QByteArray row(stride, '\0');
            for (int x = 0; x < art.size; ++x) {
                const std::uint8_t index = art.at(x, y);
                if (mask ? index == Transparent : index == White) {
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
                }
            }
            bitmap.append(row);
        }
    }
    QByteArray out;
    appendLe(out, 0, 2);
    appendLe(out, 2, 2); // a cursor
    appendLe(out, 1, 2);
    appendLe(out, static_cast<std::uint32_t>(art.size), 1);
    appendLe(out, static_cast<std::uint32_t>(art.size), 1);
    appendLe(out, 2, 1);
    appendLe(out, 0, 1);
    appendLe(out, HandHotSpotX, 2);
    appendLe(out, HandHotSpotY, 2);
    appendLe(out, static_cast<std::uint32_t>(bitmap.size()), 4);
    appendLe(out, 6 + 16, 4);
    out.append(bitmap);
    return out;
}

struct ImageFile {
    const char* path;
    QImage image;
};

struct BinaryFile {
    const char* path;
    QByteArray bytes;
};

bool writeAll(const QDir& folder, const std::vector<ImageFile>& images,
              const std::vector<BinaryFile>& files) {
    bool ok = true;
    for (const ImageFile& file : images) {
        const QString path = folder.filePath(QString::fromLatin1(file.path));
        folder.mkpath(QFileInfo(path).path());
        if (!file.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    for (const BinaryFile& file : files) {
        QFile out(folder.filePath(QString::fromLatin1(file.path)));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            ok = false;
        }
    }
    return ok;
}

bool checkAll(const QDir& folder, const std::vector<ImageFile>& images,
              const std::vector<BinaryFile>& files) {
    bool ok = true;
    for (const ImageFile& file : images) {
        const QString path = folder.filePath(QString::fromLatin1(file.path));
        if (QImage(path).convertToFormat(QImage::Format_ARGB32) != file.image) {
            std::fprintf(stderr, "%s differs from its art; run echorift_make_resources\n",
                         qPrintable(path));
            ok = false;
        }
    }
    for (const BinaryFile& file : files) {
        QFile in(folder.filePath(QString::fromLatin1(file.path)));
        if (!in.open(QIODevice::ReadOnly) || in.readAll() != file.bytes) {
            std::fprintf(stderr, "%s differs from its art; run echorift_make_resources\n",
                         qPrintable(in.fileName()));
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] <resources folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    const Art large = icon32();
    const Art small = icon16();
    const Art packLarge = packIcon32();
    const Art packSmall = packIcon16();
    const Art hand = handCursor();
    const std::vector<ImageFile> images = {
        {"icons/echorift-32.png", toImage(large)}, {"icons/echorift-16.png", toImage(small)},
        {"icons/fpk-32.png", toImage(packLarge)},  {"icons/fpk-16.png", toImage(packSmall)},
        {"cursors/hand.png", toImage(hand)},
    };
    const std::vector<BinaryFile> files = {
        {"echorift.ico", toIco({large, small})},
        {"fpk.ico", toIco({packLarge, packSmall})},
        {"cursors/hand.cur", toCursor(hand)},
    };
    return (check ? checkAll(folder, images, files) : writeAll(folder, images, files)) ? 0 : 1;
}
