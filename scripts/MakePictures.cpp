// Draws the program's bitmaps and icons and writes them into a folder
// (normally res/bitmaps), and the desktop's icon of the program into
// another (normally packaging/icons). Run by scripts/make-pictures.sh; the
// pictures it writes are committed, so building the program never needs this.
//
// Small pictures (toolbar, folders, material) are drawn pixel by pixel in
// the 16 standard colours and written as 4-bit bitmaps. The larger ones
// (splash, About strip, property-page picture) are painted in full colour
// and reduced to a 256-colour table of their own by median cut. Icons hold
// 16, 32 and 48 pixel images of 32 bits with alpha.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------- file writing

void Put16(Bytes& out, unsigned value)
{
    // Low byte first, the byte order of BMP and ICO files: 0x1234 goes out as 34 12. The masks
    // drop anything above sixteen bits.
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

void Put32(Bytes& out, std::uint32_t value)
{
    // The low half comes first, so the whole value is little-endian too: 3780, which is 0x0EC4,
    // becomes C4 0E 00 00.
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// Replaces an existing file. A write that returns -1 or fewer bytes than were asked for counts as
// a failure, just like a file that cannot be opened.
bool WriteFile(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

// A picture as colour-table indices, top row first.
struct IndexedPicture
{
    int width = 0;
    int height = 0;
    // BitmapFile divides 8 by this to get the pixels in a byte, so it must be a divisor of 8; the
    // pictures here use 4 and 8.
    int bitCount = 8;
    std::vector<QRgb> colors;
    // Holds width * height entries, with pixel (x, y) at y * width + x. Each must be a valid index
    // into colors and fit in bitCount bits, or BitmapFile would lose bits or spill them into the
    // neighbouring pixel.
    std::vector<int> pixels;
};

// A bitmap file: file header, 40-byte bitmap header, colour table of 4-byte
// entries (blue, green, red, 0), then the rows bottom row first, each padded
// to 4 bytes.
Bytes BitmapFile(const IndexedPicture& picture)
{
    // Rounds the bits of a row up to whole 32-bit words. The toolbar strip has 112 pixels of 4
    // bits, 448 bits, which is 14 words or 56 bytes; the About strip has 65 pixels of 8 bits, 520
    // bits, which needs 17 words or 68 bytes.
    const std::uint32_t rowBytes = ((picture.width * picture.bitCount + 31) / 32) * 4;
    const auto tableBytes = static_cast<std::uint32_t>(picture.colors.size() * 4);
    // The pixels start right after the colour table: at 14 + 40 + 64 = 118 with 16 colours and at
    // 14 + 40 + 1024 = 1078 with 256.
    const std::uint32_t bitsOffset = 14 + 40 + tableBytes;
    const std::uint32_t fileSize = bitsOffset + rowBytes * picture.height;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, fileSize);
    Put32(out, 0);
    Put32(out, bitsOffset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(picture.width));
    // A positive height tells a reader that the rows are stored bottom to top, so the sign here
    // and the direction of the row loop below belong together.
    Put32(out, static_cast<std::uint32_t>(picture.height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(picture.bitCount));
    Put32(out, 0);                       // uncompressed
    Put32(out, rowBytes * picture.height);
    Put32(out, 3780);                    // 96 dots per inch
    Put32(out, 3780);
    Put32(out, static_cast<std::uint32_t>(picture.colors.size()));
    // Zero important colours means that the whole table matters.
    Put32(out, 0);
    for (QRgb color : picture.colors)
    {
        out.push_back(static_cast<std::uint8_t>(qBlue(color)));
        out.push_back(static_cast<std::uint8_t>(qGreen(color)));
        out.push_back(static_cast<std::uint8_t>(qRed(color)));
        out.push_back(0);
    }
    const int perByte = 8 / picture.bitCount;
    for (int y = picture.height - 1; y >= 0; --y)
    {
        // Starting from zeros lets the pixels be ORed in and leaves the padding bytes at the end
        // of the row zero.
        Bytes row(rowBytes, 0);
        for (int x = 0; x < picture.width; ++x)
        {
            const int index = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            // The leftmost pixel goes into the highest bits. At 4 bits, x = 0 is shifted by 8 - 4
            // * 1 = 4 and x = 1 by 8 - 4 * 2 = 0; at 8 bits the shift is 0 for each pixel.
            const int shift = 8 - picture.bitCount * (x % perByte + 1);
            row[static_cast<std::size_t>(x / perByte)] |= static_cast<std::uint8_t>(index << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// An icon file with one 32-bit image (and an empty AND mask) per size.
Bytes IconFile(const std::vector<QImage>& images)
{
    std::vector<Bytes> entries;
    for (const QImage& source : images)
    {
        // The icons are painted with premultiplied alpha, but an icon file stores plain colour
        // values beside the alpha. Without this conversion the half-transparent edge pixels would
        // come out too dark.
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        Bytes dib;
        Put32(dib, 40);
        Put32(dib, static_cast<std::uint32_t>(image.width()));
        Put32(dib, static_cast<std::uint32_t>(image.height() * 2)); // colour rows and mask rows
        Put16(dib, 1);
        Put16(dib, 32);
        // Compression, image size, the two resolutions and the two colour counts, all zero. With
        // the 16 bytes above they complete the 40-byte header.
        for (int i = 0; i < 6; ++i)
            Put32(dib, 0);
        for (int y = image.height() - 1; y >= 0; --y)
        {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
            {
                dib.push_back(static_cast<std::uint8_t>(qBlue(line[x])));
                dib.push_back(static_cast<std::uint8_t>(qGreen(line[x])));
                dib.push_back(static_cast<std::uint8_t>(qRed(line[x])));
                dib.push_back(static_cast<std::uint8_t>(qAlpha(line[x])));
            }
        }
        // The mask has one bit a pixel, its rows padded to 4 bytes: 4 bytes for a width of 16 or
        // 32, 8 bytes for 48. Its zero bits leave the transparency to the alpha channel, but the
        // format still expects the rows, which the doubled height in the header counts.
        const std::size_t maskRow = static_cast<std::size_t>(((image.width() + 31) / 32) * 4);
        dib.insert(dib.end(), maskRow * static_cast<std::size_t>(image.height()), 0);
        entries.push_back(std::move(dib));
    }
    Bytes out;
    // The directory opens with a reserved zero, the type (1 for icons) and the number of images.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(entries.size()));
    // The image data follows the 6-byte header and one 16-byte record per image, so with three
    // images the first one starts at 6 + 48 = 54.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // Width and height have one byte each, in which the format writes 256 as 0. The remainder
        // gives just that, and leaves 48 as 48.
        out.push_back(static_cast<std::uint8_t>(images[i].width() % 256));
        out.push_back(static_cast<std::uint8_t>(images[i].height() % 256));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(entries[i].size()));
        Put32(out, offset);
        // Each record points just past the image before it. This holds only because the loop below
        // appends the entries in this same order.
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const Bytes& entry : entries)
        out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

// ---------------------------------------------------------------- 16-colour pictures

// The 16 standard colours, and the letter that stands for each in the drawings.
const std::array<QRgb, 16> kStandardColors = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};
// A letter's position is its index in kStandardColors: 'k' is 0 (black), 's' is 7 (silver), 'w' is
// 15 (white). Reorder one and the other has to follow.
const char kColorLetters[] = "kmdonptsgrlybfcw";

// A drawing: one string per row, one letter per pixel; '.' is the background.
IndexedPicture FromDrawing(const std::vector<std::string>& rows, char background)
{
    IndexedPicture picture;
    picture.height = static_cast<int>(rows.size());
    // The first row sets the width for the whole drawing, so there must be at least one row.
    picture.width = static_cast<int>(rows.front().size());
    picture.bitCount = 4;
    picture.colors.assign(kStandardColors.begin(), kStandardColors.end());
    for (const std::string& row : rows)
    {
        // A row of the wrong length would shift the pixels after it, so a slip in a drawing ends
        // the whole run with status 1. Files written before that point stay.
        if (static_cast<int>(row.size()) != picture.width)
        {
            std::fprintf(stderr, "drawing row of %zu pixels, expected %d: %s\n", row.size(), picture.width,
                         row.c_str());
            std::exit(1);
        }
        for (char letter : row)
        {
            // A '.' is looked up as the background letter: on a toolbar button with background 's'
            // it becomes index 7.
            const char* found = std::strchr(kColorLetters, letter == '.' ? background : letter);
            // strchr also finds the terminating zero of the letter table, which would give index
            // 16, one past the last colour; the second test refuses it.
            if (found == nullptr || *found == '\0')
            {
                std::fprintf(stderr, "unknown colour letter '%c'\n", letter);
                std::exit(1);
            }
            picture.pixels.push_back(static_cast<int>(found - kColorLetters));
        }
    }
    return picture;
}

// Drawings side by side, as one strip.
IndexedPicture Strip(const std::vector<IndexedPicture>& pictures)
{
    // The strip takes its height, bit depth and colour table from the first picture. The list must
    // not be empty, and the others need the same height and table, since only their indices are
    // copied.
    IndexedPicture strip = pictures.front();
    strip.width = 0;
    for (const IndexedPicture& picture : pictures)
        strip.width += picture.width;
    strip.pixels.assign(static_cast<std::size_t>(strip.width * strip.height), 0);
    int left = 0;
    for (const IndexedPicture& picture : pictures)
    {
        // For seven 16-pixel buttons the strip is 112 wide. The third button has left = 32, so its
        // pixel (5, 2) goes to 2 * 112 + 32 + 5 = 261.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                strip.pixels[static_cast<std::size_t>(y * strip.width + left + x)] =
                    picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
        left += picture.width;
    }
    return strip;
}

// Toolbar buttons, 16 x 15 on the button face (silver).
const std::vector<std::string> kNewButton = {
    "................",
    "...kkkkkkkk.....",
    "...kwwwwwwkk....",
    "...kwwwwwwkwk...",
    "...kwwwwwwkwwk..",
    "...kwwwwwwkkkkk.",
    "...kwwwwwwwwwwk.",
    "...kwwwwwwwwwwk.",
    "...kwwwwwwwwwwk.",
    "...kwwwwwwwwwwk.",
    "...kwwwwwwwwwwk.",
    "...kwwwwwwwwwwk.",
    "...kwwwwwwwwwwk.",
    "...kkkkkkkkkkkk.",
    "................",
};
const std::vector<std::string> kOpenButton = {
    "................",
    "...........kkk..",
    "..........k...k.",
    "...............k",
    ".kkkk.......k.kk",
    "kwwwwkkkkk...kkk",
    "kwyyyyyyyk......",
    "kwyyyyyyyk......",
    "kwyykkkkkkkkkkk.",
    "kwykoooooooook..",
    "kwykoooooooook..",
    "kykoooooooook...",
    "kkoooooooook....",
    "kkkkkkkkkkk.....",
    "................",
};
const std::vector<std::string> kSaveButton = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".knkwwwwwwwwknk.",
    ".knkwwwwwwwwknk.",
    ".knkwggggggwknk.",
    ".knkwwwwwwwwknk.",
    ".knkwggggggwknk.",
    ".knkkkkkkkkkknk.",
    ".knnnnnnnnnnnnk.",
    ".knnkkkkkkkknnk.",
    ".knnkssksssknnk.",
    ".knnkssksssknnk.",
    ".knnkssksssknnk.",
    "..kkkkkkkkkkkkk.",
    "................",
};
const std::vector<std::string> kCutButton = {
    "................",
    "....k.....k.....",
    "....k.....k.....",
    "....kk...kk.....",
    ".....k...k......",
    ".....kk.kk......",
    "......kkk.......",
    ".......k........",
    "......rkr.......",
    "....rrr.rrr.....",
    "...r..r.r..r....",
    "...r..r.r..r....",
    "...r..r.r..r....",
    "....rr...rr.....",
    "................",
};
const std::vector<std::string> kCopyButton = {
    "................",
    ".kkkkkkk........",
    ".kwwwwwkk.......",
    ".kwgggwkwk......",
    ".kwwwwwkkkk.....",
    ".kwggggkkkkkkk..",
    ".kwwwwkwwwwwkkk.",
    ".kwgggkwggggkwk.",
    ".kwwwwkwwwwwkkkk",
    ".kkkkkkwggggggwk",
    "......kwwwwwwwwk",
    "......kwggggggwk",
    "......kwwwwwwwwk",
    "......kkkkkkkkkk",
    "................",
};
const std::vector<std::string> kPasteButton = {
    "................",
    ".....kkkkk......",
    ".kkkkyyyyykkkk..",
    "kooookkkkkoooook",
    "kookwwwwwwwkoook",
    "kookwwwwwwwkoook",
    "kookwkkkkwwkoook",
    "kookwwwwwwkkkkkk",
    "kookwkkkkkkwwwwk",
    "kookwwwwwkwwwwwk",
    "kookwkkkkkwkkkwk",
    "kooookkkkkwwwwwk",
    "kooooooookwkkkwk",
    ".kkkkkkkkkwwwwwk",
    "..........kkkkkk",
};
const std::vector<std::string> kAboutButton = {
    "................",
    ".....nnnnnn.....",
    "....nnbbbbnn....",
    "...nnb....bnn...",
    "...nn.....nnn...",
    "..........nnn...",
    ".........nnn....",
    "........nnn.....",
    ".......nnn......",
    ".......nn.......",
    ".......nn.......",
    "................",
    ".......nn.......",
    ".......nn.......",
    "................",
};

// Tree images, 16 x 15 on black (the image list's mask colour): no black inside.
const std::vector<std::string> kClosedFolder = {
    "................",
    "................",
    "..gggg..........",
    ".gyyyyg.........",
    ".gyyyyyggggggg..",
    ".gwwwwwwwwwwwwg.",
    ".gwyyyyyyyyyyog.",
    ".gwyyyyyyyyyyog.",
    ".gwyyyyyyyyyyog.",
    ".gwyyyyyyyyyyog.",
    ".gwyyyyyyyyyyog.",
    ".gwyyyyyyyyyyog.",
    ".goooooooooooog.",
    ".gggggggggggggg.",
    "................",
};
const std::vector<std::string> kOpenFolder = {
    "................",
    "................",
    ".gggg...........",
    "gyyyyg..........",
    "gyyyyygggggg....",
    "gyyyyyyyyyyyg...",
    "gyyggggggggggggg",
    "gyygwwwwwwwwwwwg",
    "gygwyyyyyyyyyyg.",
    "gygwyyyyyyyyyog.",
    "ggwyyyyyyyyyyg..",
    "ggwyyyyyyyyyog..",
    "gwyyyyyyyyyyg...",
    "gggggggggggg....",
    "................",
};

// List image, 16 x 16 on white (the image list's mask colour): no white inside.
const std::vector<std::string> kMaterial = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kssssssssssssk.",
    ".kggggggggggggk.",
    ".kkkkkksskkkkkk.",
    "......ksgk......",
    "......ksgk......",
    "......ksgk......",
    "......ksgk......",
    "......ksgk......",
    "......ksgk......",
    ".kkkkkksgkkkkkk.",
    ".kssssssssssssk.",
    ".kggggggggggggk.",
    ".kkkkkkkkkkkkkk.",
    "................",
};

// ---------------------------------------------------------------- 256-colour pictures

struct Box
{
    // The boxes in Reduce divide the histogram between them: a distinct colour is in exactly one
    // box, with the number of pixels that have it.
    std::vector<std::pair<QRgb, int>> colors; // colour and pixel count
};

int Channel(QRgb color, int channel)
{
    return channel == 0 ? qRed(color) : channel == 1 ? qGreen(color) : qBlue(color);
}

// The widest channel of a box, and how wide it is.
std::pair<int, int> WidestChannel(const Box& box)
{
    int best = 0;
    int bestRange = -1;
    for (int channel = 0; channel < 3; ++channel)
    {
        int low = 255;
        int high = 0;
        for (const auto& [color, count] : box.colors)
        {
            low = std::min(low, Channel(color, channel));
            high = std::max(high, Channel(color, channel));
        }
        // The strict comparison lets the earlier channel win a tie, in the order red, green, blue.
        // As bestRange starts at -1, a box of one colour gives channel 0 and range 0.
        if (high - low > bestRange)
        {
            best = channel;
            bestRange = high - low;
        }
    }
    return {best, bestRange};
}

QRgb MeanColor(const Box& box)
{
    // Weights each colour by its pixels: three pixels with red 100 and one with red 200 average to
    // 500 / 4 = 125. The box must not be empty, because the total is the divisor.
    double sum[3] = {0, 0, 0};
    double total = 0;
    for (const auto& [color, count] : box.colors)
    {
        for (int channel = 0; channel < 3; ++channel)
            sum[channel] += static_cast<double>(Channel(color, channel)) * count;
        total += count;
    }
    return qRgb(static_cast<int>(std::lround(sum[0] / total)), static_cast<int>(std::lround(sum[1] / total)),
                static_cast<int>(std::lround(sum[2] / total)));
}

// Reduces a full-colour image to a colour table of at most 256 entries (median cut).
IndexedPicture Reduce(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> histogram;
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The top byte is forced to 0xff so that keys differ by colour alone. The final lookup in
        // nearest builds its key the same way and must keep doing so, since a key that was absent
        // would quietly be added with index 0.
        for (int x = 0; x < image.width(); ++x)
            ++histogram[line[x] | 0xff000000u];
    }
    std::vector<Box> boxes(1);
    boxes[0].colors.assign(histogram.begin(), histogram.end());
    // Each pass splits one box in two, until there are 256 or none holds two colours. An image of
    // 100 distinct colours therefore ends with 100 boxes of one colour each and loses nothing.
    while (boxes.size() < 256)
    {
        // Split the box with the widest spread (weighted by its pixels).
        std::size_t chosen = boxes.size();
        // A box with two distinct colours always scores above 0, so chosen keeps its starting
        // value, boxes.size(), only when nothing can be split any more.
        long long chosenScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            if (boxes[i].colors.size() < 2)
                continue;
            long long pixels = 0;
            for (const auto& entry : boxes[i].colors)
                pixels += entry.second;
            // The square root keeps large flat areas from taking the whole table. A range of 9
            // over 10000 pixels scores 10 * 101 = 1010, while a range of 99 over only 100 pixels
            // scores 100 * 11 = 1100 and is split first.
            const long long score = static_cast<long long>(WidestChannel(boxes[i]).second + 1) *
                                    static_cast<long long>(std::sqrt(static_cast<double>(pixels)) + 1);
            if (score > chosenScore)
            {
                chosen = i;
                chosenScore = score;
            }
        }
        if (chosen == boxes.size())
            break;
        Box& box = boxes[chosen];
        const int channel = WidestChannel(box).first;
        // Sorting along the widest channel makes the cut below separate the low values of that
        // channel from the high ones.
        std::sort(box.colors.begin(), box.colors.end(), [channel](const auto& a, const auto& b) {
            return Channel(a.first, channel) < Channel(b.first, channel);
        });
        long long pixels = 0;
        for (const auto& entry : box.colors)
            pixels += entry.second;
        long long seen = 0;
        std::size_t split = 1;
        // Looks for the point where the lower part has at least half the pixels. Counts of 5, 1,
        // 1, 1 stop at split 1, because 5 * 2 >= 8. Counts of 1, 1, 1, 5 run to the loop's limit,
        // split 3. Starting at 1 and ending at size - 1 leaves at least one colour on each side,
        // which MeanColor needs.
        for (; split < box.colors.size() - 1; ++split)
        {
            seen += box.colors[split - 1].second;
            if (seen * 2 >= pixels)
                break;
        }
        Box upper;
        upper.colors.assign(box.colors.begin() + static_cast<std::ptrdiff_t>(split), box.colors.end());
        // Has to come before the push_back, which may move the boxes in memory and leave the
        // reference box dangling.
        box.colors.resize(split);
        boxes.push_back(std::move(upper));
    }
    IndexedPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.bitCount = 8;
    for (const Box& box : boxes)
        picture.colors.push_back(MeanColor(box));
    // Matches each distinct colour once instead of each pixel. The whole table is searched because
    // the mean of another box may lie closer than that of the colour's own box. This happens
    // before the table is padded, so a filler entry cannot be chosen.
    std::map<QRgb, int> nearest;
    for (const auto& [color, count] : histogram)
    {
        int best = 0;
        long long bestDistance = -1;
        for (std::size_t i = 0; i < picture.colors.size(); ++i)
        {
            const long long dr = qRed(color) - qRed(picture.colors[i]);
            const long long dg = qGreen(color) - qGreen(picture.colors[i]);
            const long long db = qBlue(color) - qBlue(picture.colors[i]);
            // A weighted squared distance in which green counts most and blue least: a difference
            // of 10 costs 400 in green, 300 in red and 200 in blue. On a tie the lower index
            // stays.
            const long long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestDistance < 0 || distance < bestDistance)
            {
                best = static_cast<int>(i);
                bestDistance = distance;
            }
        }
        nearest[color] = best;
    }
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            picture.pixels.push_back(nearest[line[x] | 0xff000000u]);
    }
    // A full table, so that every picture of 8 bits has 256 entries.
    while (picture.colors.size() < 256)
        picture.colors.push_back(qRgb(0, 0, 0));
    return picture;
}

const QColor kNavy(0x0d, 0x24, 0x44);
const QColor kSteelBlue(0x24, 0x5a, 0x8e);
const QColor kGold(0xe3, 0xa7, 0x36);
const QColor kPaleGold(0xf6, 0xd6, 0x8a);
const QColor kSteel(0xb8, 0xc4, 0xd0);

QPainterPath Hexagon(QPointF centre, double radius)
{
    QPainterPath path;
    for (int i = 0; i < 6; ++i)
    {
        // Starts at -90 degrees, which is straight up because y grows downwards, so the hexagon
        // stands on a point: corner 0 is at (x, y - radius), and the others follow clockwise in
        // steps of 60 degrees.
        const double angle = (60.0 * i - 90.0) * std::numbers::pi / 180.0;
        const QPointF corner(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

// The program's emblem: a "V" in a hexagon, as a beam seen end-on.
void DrawEmblem(QPainter& painter, QPointF centre, double radius, bool filled)
{
    // The measures below are fractions of the radius, so a 16-pixel icon and the splash picture
    // get the same shape. Saving and restoring keeps the pens set here from reaching the caller's
    // later drawing.
    painter.save();
    const QPainterPath outer = Hexagon(centre, radius);
    if (filled)
    {
        QLinearGradient fill(centre.x(), centre.y() - radius, centre.x(), centre.y() + radius);
        fill.setColorAt(0, kSteelBlue);
        fill.setColorAt(1, kNavy);
        painter.fillPath(outer, fill);
    }
    // The outline runs at 0.94 of the radius and is 0.12 wide, so its rounded corners reach 0.94 +
    // 0.06 = 1.00, exactly the radius. No brush is set here: one left on the painter by the caller
    // would fill both the hexagon and the letter.
    painter.setPen(QPen(kGold, radius * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(Hexagon(centre, radius * 0.94));
    QPainterPath letter;
    // The "V" is an open line of two strokes. With the radius of 74 on the splash picture its arms
    // start about 31 to either side and 30 above the centre and meet about 33 below it.
    letter.moveTo(centre.x() - radius * 0.42, centre.y() - radius * 0.40);
    letter.lineTo(centre.x(), centre.y() + radius * 0.45);
    letter.lineTo(centre.x() + radius * 0.42, centre.y() - radius * 0.40);
    painter.setPen(QPen(Qt::white, radius * 0.20, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(letter);
    painter.restore();
}

// A square crystal lattice of atoms joined by bonds.
void DrawLattice(QPainter& painter, QRectF area, int columns, int rows, double atom)
{
    painter.save();
    // The outermost atoms are centred on the edges of the area, so n columns leave n - 1 gaps: 260
    // pixels and 7 columns give about 43.3 each. At least two columns and two rows are needed, or
    // this would divide by zero.
    const double dx = area.width() / (columns - 1);
    const double dy = area.height() / (rows - 1);
    // Bonds are a quarter of the atom's radius but never below one pixel, so that they do not fade
    // away in the small icons. They are drawn before the atoms, which then cover the crossings.
    painter.setPen(QPen(kSteel, std::max(1.0, atom * 0.25)));
    for (int r = 0; r < rows; ++r)
        painter.drawLine(QPointF(area.left(), area.top() + r * dy), QPointF(area.right(), area.top() + r * dy));
    for (int c = 0; c < columns; ++c)
        painter.drawLine(QPointF(area.left() + c * dx, area.top()), QPointF(area.left() + c * dx, area.bottom()));
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
        {
            const QPointF at(area.left() + c * dx, area.top() + r * dy);
            // The gradient's centre lies up and to the left of the atom's, which makes the disc
            // look like a ball lit from that side.
            QRadialGradient shade(at - QPointF(atom * 0.3, atom * 0.3), atom * 1.2);
            // Neighbours alternate like a chessboard: (0, 0) is steel, (0, 1) and (1, 0) are gold.
            const bool gold = (r + c) % 2 == 1;
            shade.setColorAt(0, gold ? kPaleGold : Qt::white);
            shade.setColorAt(1, gold ? kGold.darker(130) : kSteel.darker(120));
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawEllipse(at, atom, atom);
        }
    }
    painter.restore();
}

// A stress-strain curve: straight elastic line, yield knee, work hardening.
void DrawStressStrain(QPainter& painter, QRectF area, const QColor& axes, const QColor& curve, double width)
{
    painter.save();
    painter.setPen(QPen(axes, width * 0.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(area.bottomLeft(), area.topLeft());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    QPainterPath path;
    path.moveTo(area.bottomLeft());
    // Fractions of the height count from the top, so a smaller one means a higher stress. In the
    // splash picture's area, 120 x 44 at (218, 196), the straight part ends at about (232.4,
    // 211.4).
    path.lineTo(area.left() + area.width() * 0.12, area.top() + area.height() * 0.35);
    path.cubicTo(QPointF(area.left() + area.width() * 0.18, area.top() + area.height() * 0.12),
                 QPointF(area.left() + area.width() * 0.55, area.top() + area.height() * 0.02),
                 QPointF(area.left() + area.width() * 0.78, area.top() + area.height() * 0.10));
    // Past its highest stretch the curve bends down again, to 0.30 of the height, and stops short
    // of the right edge.
    path.quadTo(QPointF(area.left() + area.width() * 0.90, area.top() + area.height() * 0.16),
                QPointF(area.left() + area.width() * 0.96, area.top() + area.height() * 0.30));
    painter.setPen(QPen(curve, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The path is open, but a brush would still fill it as if its ends were joined.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

QImage NewCanvas(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be filled before anything is painted over
    // it.
    image.fill(fill);
    return image;
}

void Antialiased(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont Face(double pixelSize, int weight, double spacing = 0)
{
    QFont font;
    // The first of these families that is installed is used, so the lettering of the splash
    // picture can differ between machines with different fonts.
    font.setFamilies({"DejaVu Sans", "Liberation Sans", "Arial"});
    // Pixel sizes are whole numbers in QFont, so a fraction in the argument would be cut off.
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    if (spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// Bitmap 170: the splash picture, 520 x 263.
QImage SplashPicture()
{
    QImage image = NewCanvas(520, 263, kNavy);
    QPainter painter(&image);
    Antialiased(painter);
    QLinearGradient sky(0, 0, 520, 263);
    sky.setColorAt(0, QColor(0x0a, 0x1c, 0x36));
    sky.setColorAt(0.55, QColor(0x15, 0x3a, 0x66));
    sky.setColorAt(1, QColor(0x21, 0x55, 0x8a));
    painter.fillRect(image.rect(), sky);

    // Faint lattice behind everything, fading to the right.
    painter.setOpacity(0.18);
    // The area starts 20 pixels above the picture and reaches x = 560, beyond the width of 520, so
    // the lattice is cut off at the edges and appears to go on outside.
    DrawLattice(painter, QRectF(300, -20, 260, 160), 7, 5, 5);
    // DrawLattice restores the painter only to the state it was given, opacity 0.18 included.
    // Without this line the emblem and the texts would be just as faint.
    painter.setOpacity(1);

    DrawEmblem(painter, QPointF(110, 112), 74, true);

    painter.setPen(Qt::white);
    painter.setFont(Face(64, QFont::Bold));
    painter.drawText(QRectF(212, 44, 300, 80), Qt::AlignLeft | Qt::AlignVCenter, "Vorlin");
    painter.setPen(kPaleGold);
    painter.setFont(Face(17, QFont::Normal, 1.0));
    painter.drawText(QRectF(216, 122, 300, 26), Qt::AlignLeft | Qt::AlignVCenter, "Version 3.0");
    painter.setPen(QPen(kGold, 2));
    painter.drawLine(QPointF(216, 154), QPointF(490, 154));
    painter.setPen(QColor(0xdd, 0xe6, 0xf0));
    painter.setFont(Face(15, QFont::Normal));
    painter.drawText(QRectF(216, 160, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, "Engineering materials library");

    DrawStressStrain(painter, QRectF(218, 196, 120, 44), QColor(0x8a, 0xa4, 0xc0), kGold, 2.5);
    painter.setPen(QColor(0x9d, 0xb3, 0xcc));
    painter.setFont(Face(11, QFont::Normal));
    // Aligned to the right of a rectangle from 20 to 500, so the line ends 20 pixels before the
    // edge whatever the width of its text.
    painter.drawText(QRectF(20, 232, 480, 20), Qt::AlignRight | Qt::AlignVCenter,
                     "Copyright \u00a9 Corvane, Inc.");
    // Ends the painting before the image is handed to the caller, so that no active painter is
    // left on it.
    painter.end();
    return image;
}

// Bitmap 164: the About box's strip, 65 x 248.
QImage AboutPicture()
{
    QImage image = NewCanvas(65, 248, kNavy);
    QPainter painter(&image);
    Antialiased(painter);
    QLinearGradient fill(0, 0, 0, 248);
    fill.setColorAt(0, QColor(0x0a, 0x1c, 0x36));
    fill.setColorAt(1, QColor(0x21, 0x55, 0x8a));
    painter.fillRect(image.rect(), fill);
    // Drawn unfilled, so the strip's own gradient shows through the hexagon.
    DrawEmblem(painter, QPointF(32.5, 36), 24, false);
    DrawLattice(painter, QRectF(12, 86, 41, 62), 4, 5, 3.6);
    DrawStressStrain(painter, QRectF(12, 180, 42, 50), QColor(0x8a, 0xa4, 0xc0), kGold, 2.0);
    painter.end();
    return image;
}

// Bitmap 175: the property pages' picture, 40 x 32: a test bar pulled at both ends.
QImage PropertyPicture()
{
    QImage image = NewCanvas(40, 32, QColor(0xef, 0xef, 0xef));
    QPainter painter(&image);
    Antialiased(painter);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(6, 10, 7, 12), 1.5, 1.5);
    bar.addRoundedRect(QRectF(27, 10, 7, 12), 1.5, 1.5);
    bar.addRect(QRectF(12, 13.5, 16, 5));
    // The grips (x 6 to 13 and 27 to 34) overlap the bar (12 to 28) by one pixel on each side.
    // Under the default odd-even rule these overlaps would be holes; with winding fill,
    // simplified() merges the three shapes into one outline.
    bar.setFillRule(Qt::WindingFill);
    QLinearGradient metal(0, 10, 0, 22);
    metal.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
    metal.setColorAt(0.5, QColor(0x9a, 0xa8, 0xb6));
    metal.setColorAt(1, QColor(0x5a, 0x68, 0x78));
    painter.setPen(QPen(QColor(0x33, 0x3d, 0x48), 1));
    painter.setBrush(metal);
    painter.drawPath(bar.simplified());
    const QColor arrow(0xc0, 0x30, 0x20);
    painter.setPen(QPen(arrow, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const double side : {-1.0, 1.0})
    {
        // side mirrors the arrow about x = 20: the tips are at 1.5 and 38.5, the bases at 5.5 and
        // 34.5. Subtracting side * 2.5 puts the barbs on the inner side of either tip, so both
        // arrows point outwards.
        const double tip = 20 + side * 18.5;
        const double base = 20 + side * 14.5;
        painter.drawLine(QPointF(base, 16), QPointF(tip, 16));
        painter.drawLine(QPointF(tip, 16), QPointF(tip - side * 2.5, 13.5));
        painter.drawLine(QPointF(tip, 16), QPointF(tip - side * 2.5, 18.5));
    }
    // Measuring marks on the gauge length.
    painter.setPen(QPen(QColor(0x1d, 0x4e, 0x89), 1));
    painter.drawLine(QPointF(15.5, 25), QPointF(24.5, 25));
    painter.drawLine(QPointF(15.5, 23.5), QPointF(15.5, 26.5));
    painter.drawLine(QPointF(24.5, 23.5), QPointF(24.5, 26.5));
    painter.end();
    return image;
}

// Icon 128: the emblem, for the main window.
QImage MainIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // What the emblem does not cover must stay transparent, and the fresh image's memory is not
    // cleared by itself.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Antialiased(painter);
    // A radius of 0.48 instead of half the size leaves a small margin, 0.64 pixels at size 32, for
    // the smoothed edge of the outline.
    DrawEmblem(painter, QPointF(size / 2.0, size / 2.0), size * 0.48, true);
    painter.end();
    return image;
}

// The desktop's icon of the program: the main window's emblem drawn at each
// size of the icon theme, and once more as SVG by the same drawing.
bool SaveDesktopIcons(const QDir& folder)
{
    bool ok = true;
    for (const int size : {16, 32, 48, 64, 128, 256})
    {
        // Both %1 marks are replaced by the one argument: 48 gives hicolor/48x48/apps/vorlin.png.
        const QString name = QStringLiteral("hicolor/%1x%1/apps/vorlin.png").arg(size);
        // The folder must exist before the picture is saved; mkpath also succeeds when it is
        // already there. With ok on the right of &&, each step is still tried after an earlier one
        // has failed.
        ok = folder.mkpath(QFileInfo(name).path()) && ok;
        ok = MainIcon(size).save(folder.filePath(name), "PNG") && ok;
        std::printf("%s\n", qPrintable(folder.filePath(name)));
    }
    const QString svgName = QStringLiteral("hicolor/scalable/apps/vorlin.svg");
    ok = folder.mkpath(QFileInfo(svgName).path()) && ok;
    constexpr int kSvgSize = 256;
    QSvgGenerator svg;
    svg.setFileName(folder.filePath(svgName));
    svg.setSize(QSize(kSvgSize, kSvgSize));
    // The view box equals the size, so one unit of the drawing is one pixel, and the emblem gets
    // the same proportions as in MainIcon.
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle(QStringLiteral("Vorlin"));
    QPainter painter(&svg);
    Antialiased(painter);
    DrawEmblem(painter, QPointF(kSvgSize / 2.0, kSvgSize / 2.0), kSvgSize * 0.48, true);
    // There is no save call for the SVG: the generator writes the file as the painter works, and
    // end() completes it, so its result goes into ok.
    ok = painter.end() && ok;
    std::printf("%s\n", qPrintable(folder.filePath(svgName)));
    return ok;
}

// Icon 129: a library page with its lattice, for the document windows.
QImage DocumentIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Antialiased(painter);
    // The coordinates below are laid out on a 32 x 32 grid and scaled by s. At size 48, s is 1.5
    // and the page spans x from 9 to 40.5.
    const double s = size / 32.0;
    QPainterPath page;
    page.moveTo(6 * s, 2 * s);
    page.lineTo(20 * s, 2 * s);
    page.lineTo(27 * s, 9 * s);
    page.lineTo(27 * s, 30 * s);
    page.lineTo(6 * s, 30 * s);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x33, 0x3d, 0x48), std::max(1.0, s)));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.setBrush(QColor(0xd8, 0xdf, 0xe6));
    // The folded corner is painted over the page, with the same pen but a grey brush. Its slanted
    // side coincides with the page's cut edge from (20, 2) to (27, 9).
    QPainterPath corner;
    corner.moveTo(20 * s, 2 * s);
    corner.lineTo(20 * s, 9 * s);
    corner.lineTo(27 * s, 9 * s);
    corner.closeSubpath();
    painter.drawPath(corner);
    // The lower limit matters only for the smallest icon: at size 16, 2.0 * s would be 1.0 and the
    // atoms get 1.2 instead; at 48 they get 3.
    DrawLattice(painter, QRectF(10.5 * s, 13 * s, 12 * s, 13 * s), 3, 3, std::max(1.2, 2.0 * s));
    painter.end();
    return image;
}

// Reports a failure and returns false instead of ending the run, so main can go on to the other
// pictures. The folder is not created here and must already exist, unlike the icon folders that
// SaveDesktopIcons makes.
bool Save(const QDir& folder, const QString& name, const Bytes& bytes)
{
    const QString path = folder.filePath(name);
    if (!WriteFile(path, bytes))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts and text can be used. It is also created ahead
    // of the argument check because it removes Qt's own options, such as -platform, from argc and
    // argv, so these do not count as folders.
    QGuiApplication app(argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER DESKTOP-ICON-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The buttons follow the order of kMainButtons in res/ToolBars.cpp, leaving out its
    // separators. A button added or moved there has to change place here too, or commands would
    // show the wrong images.
    const IndexedPicture toolbar = Strip({FromDrawing(kNewButton, 's'), FromDrawing(kOpenButton, 's'),
                                          FromDrawing(kSaveButton, 's'), FromDrawing(kCutButton, 's'),
                                          FromDrawing(kCopyButton, 's'), FromDrawing(kPasteButton, 's'),
                                          FromDrawing(kAboutButton, 's')});
    bool ok = Save(folder, "Toolbar.bmp", BitmapFile(toolbar));
    // The background letters match the image lists' mask colours: 'k' for the folders, 'w' for the
    // material. As Save stands before && ok, each picture is attempted even when an earlier one
    // failed.
    ok = Save(folder, "OpenFolder.bmp", BitmapFile(FromDrawing(kOpenFolder, 'k'))) && ok;
    ok = Save(folder, "ClosedFolder.bmp", BitmapFile(FromDrawing(kClosedFolder, 'k'))) && ok;
    ok = Save(folder, "Material.bmp", BitmapFile(FromDrawing(kMaterial, 'w'))) && ok;
    ok = Save(folder, "About.bmp", BitmapFile(Reduce(AboutPicture()))) && ok;
    ok = Save(folder, "Splash.bmp", BitmapFile(Reduce(SplashPicture()))) && ok;
    ok = Save(folder, "PropertyPicture.bmp", BitmapFile(Reduce(PropertyPicture()))) && ok;
    ok = Save(folder, "MainFrame.ico", IconFile({MainIcon(16), MainIcon(32), MainIcon(48)})) && ok;
    ok = Save(folder, "Document.ico", IconFile({DocumentIcon(16), DocumentIcon(32), DocumentIcon(48)})) && ok;
    ok = SaveDesktopIcons(QDir(QString::fromLocal8Bit(argv[2]))) && ok;
    // The status is 0 only if each step reported success and 1 if one of them failed; wrong
    // arguments gave 2 above.
    return ok ? 0 : 1;
}
