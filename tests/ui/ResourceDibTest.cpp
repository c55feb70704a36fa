/*
 * Checks how CResourceDib reads a device-independent bitmap from bytes, what it reports about it
 * and how it draws it. A test describes a tiny image as a Picture, MakeDib lays that out as
 * header, colour table and padded rows, and LoadBytes takes the result. Pixels are then compared
 * with the top row first, although the bytes hold the bottom row first. Malformed bytes must leave
 * the object unloaded, and a loaded object must be freed before it takes another picture.
 */
#include "app/ResourceDib.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as the format stores its numbers: 0x1234 becomes 34 12. Bits above the lowest 16
// are dropped.
void Put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// A small picture as a test describes it; MakeDib turns it into bytes.
struct Picture
{
    bool windowsHeader = true;
    int bitCount = 8;
    std::vector<QRgb> colors;  // the colour table (pictures of 8 bits or less)
    // Written only into a Windows header. 0 means the full table for the depth, for example 256
    // entries at 8 bits.
    std::uint32_t colorsUsed = 0;
    std::vector<std::vector<std::uint32_t>> rows; // top row first: indices, or 0xRRGGBB for 24 bits
};

// Needs at least one row, and no row shorter than the first, which sets the width. Depths of 8
// bits or less take their pixels as indices into colors; 24 bits takes the colours themselves.
Bytes MakeDib(const Picture& picture)
{
    const int width = static_cast<int>(picture.rows.front().size());
    const int height = static_cast<int>(picture.rows.size());
    Bytes out;
    if (picture.windowsHeader)
    {
        // RefusesHeadersThatReadPastItsBytes patches these fields by offset: header size at 0,
        // width at 4, height at 8, bit count at 14, compression at 16 and colours used at 32. A
        // change to the order or size of a field here must be followed there.
        Put32(out, 40);
        Put32(out, static_cast<std::uint32_t>(width));
        Put32(out, static_cast<std::uint32_t>(height));
        Put16(out, 1);
        Put16(out, static_cast<unsigned>(picture.bitCount));
        Put32(out, 0); // uncompressed
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, picture.colorsUsed);
        Put32(out, 0);
    }
    else
    {
        // The OS/2 header has 16-bit sizes: width at 4, height at 6, planes at 8 and bit count at
        // 10. It ends there, with no compression or colours-used field.
        Put32(out, 12);
        Put16(out, static_cast<unsigned>(width));
        Put16(out, static_cast<unsigned>(height));
        Put16(out, 1);
        Put16(out, static_cast<unsigned>(picture.bitCount));
    }
    // Entries are stored blue, green, red. Under a Windows header a fourth, zero byte follows, so
    // an entry takes 4 bytes there and 3 under an OS/2 header.
    for (QRgb color : picture.colors)
    {
        out.push_back(static_cast<std::uint8_t>(qBlue(color)));
        out.push_back(static_cast<std::uint8_t>(qGreen(color)));
        out.push_back(static_cast<std::uint8_t>(qRed(color)));
        if (picture.windowsHeader)
            out.push_back(0);
    }
    // Rows are padded to a multiple of 4 bytes. Three pixels of 8 bits are 24 bits, (24 + 31) / 32
    // = 1, so 4 bytes; three of 24 bits are 72 bits, (72 + 31) / 32 = 3, so 12 bytes, of which 9
    // hold pixels.
    const std::size_t rowBytes = static_cast<std::size_t>(((width * picture.bitCount + 31) / 32) * 4);
    for (auto row = picture.rows.rbegin(); row != picture.rows.rend(); ++row) // bottom row first
    {
        Bytes line(rowBytes, 0);
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t value = (*row)[static_cast<std::size_t>(x)];
            if (picture.bitCount == 24)
            {
                line[static_cast<std::size_t>(3 * x)] = static_cast<std::uint8_t>(value & 0xff);
                line[static_cast<std::size_t>(3 * x + 1)] = static_cast<std::uint8_t>((value >> 8) & 0xff);
                line[static_cast<std::size_t>(3 * x + 2)] = static_cast<std::uint8_t>((value >> 16) & 0xff);
                continue;
            }
            const int bit = x * picture.bitCount;
            // The leftmost pixel sits in the highest bits of its byte. At 4 bits the indices 0, 1,
            // 2 become 01 20; at 1 bit 0, 1, 1 become 60. An index must fit the depth, or it
            // spills into its neighbour's bits.
            line[static_cast<std::size_t>(bit / 8)] |=
                static_cast<std::uint8_t>(value << (8 - picture.bitCount - bit % 8));
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// All carry full alpha, which is what PixelsOf puts on every pixel, so the two can be compared
// directly.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kGrey = 0xff808080;

// Three pixels wide, two high, every pixel its own colour where the depth allows.
Picture SmallPicture(bool windowsHeader, int bitCount)
{
    Picture picture;
    picture.windowsHeader = windowsHeader;
    picture.bitCount = bitCount;
    if (bitCount == 24)
    {
        picture.rows = {{0xff0000, 0x00ff00, 0x0000ff}, {0xffffff, 0x000000, 0x808080}};
        return picture;
    }
    const int entries = 1 << bitCount;
    // The table is filled with varied colours so that a comparison of the whole palette notices a
    // shifted or swapped entry. The entries the pixels use are then overwritten with the named
    // colours.
    for (int i = 0; i < entries; ++i)
        picture.colors.push_back(qRgb(i * 7 % 256, i * 13 % 256, i * 29 % 256));
    picture.colors[0] = kRed;
    picture.colors[1] = kGreen;
    // A 1-bit table has just two entries, so this returns before entries 2 to 5 are written.
    if (bitCount == 1)
    {
        picture.rows = {{0, 1, 1}, {1, 0, 0}};
        return picture;
    }
    picture.colors[2] = kBlue;
    picture.colors[3] = kWhite;
    picture.colors[4] = kBlack;
    picture.colors[5] = kGrey;
    picture.rows = {{0, 1, 2}, {3, 4, 5}};
    return picture;
}

std::vector<QRgb> PixelsOf(const QImage& image)
{
    std::vector<QRgb> pixels;
    // The alpha byte is forced to full, so images compare by colour alone, whatever their format
    // keeps there.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y) | 0xff000000u);
    return pixels;
}

// The byte vector ends with this call, so tests that draw or read pixels afterwards rely on the
// object not needing it any more.
bool LoadInto(CResourceDib& dib, const Picture& picture)
{
    const Bytes bytes = MakeDib(picture);
    return dib.LoadBytes(bytes);
}

} // namespace

TEST(ResourceDib, ReadsBothHeaderKindsAtEveryDepth)
{
    struct Case
    {
        bool windowsHeader;
        int bitCount;
        std::vector<QRgb> expected; // top row first
    };
    const std::vector<QRgb> sixColours = {kRed, kGreen, kBlue, kWhite, kBlack, kGrey};
    const std::vector<QRgb> twoColours = {kRed, kGreen, kGreen, kGreen, kRed, kRed};
    const Case cases[] = {
        {true, 1, twoColours},   {true, 4, sixColours},  {true, 8, sixColours},  {true, 24, sixColours},
        {false, 1, twoColours},  {false, 4, sixColours}, {false, 8, sixColours}, {false, 24, sixColours},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE((c.windowsHeader ? "Windows header, " : "OS/2 header, ") + std::to_string(c.bitCount) +
                     " bits");
        const Picture picture = SmallPicture(c.windowsHeader, c.bitCount);
        const Bytes bytes = MakeDib(picture);
        CResourceDib dib;
        ASSERT_TRUE(dib.LoadBytes(bytes));
        EXPECT_EQ(dib.GetWidth(), 3);
        EXPECT_EQ(dib.GetHeight(), 2);
        EXPECT_EQ(dib.GetBitCount(), c.bitCount);
        EXPECT_EQ(dib.IsWindowsHeader(), c.windowsHeader);
        // The count follows the depth even without a table: 24 bits gives 16,777,216, while the
        // palette stays empty.
        EXPECT_EQ(dib.GetColorCount(), 1LL << c.bitCount);
        EXPECT_EQ(dib.GetPalette().size(), picture.colors.size());
        if (!picture.colors.empty())
        {
            EXPECT_EQ(dib.GetPalette(), picture.colors);
        }
        // With a Windows header at 8 bits the bits start at 40 + 256 * 4 = 1064; with an OS/2
        // header at 4 bits they start at 12 + 16 * 3 = 60.
        const std::size_t tableBytes = picture.colors.size() * (c.windowsHeader ? 4 : 3);
        // The bits start after the header and the colour table: the bottom row comes first.
        const std::size_t bitsOffset = (c.windowsHeader ? 40 : 12) + tableBytes;
        ASSERT_NE(dib.GetBits(), nullptr);
        // The comparison runs to the end of the bytes, so the padding of each row is covered too.
        EXPECT_TRUE(std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(bitsOffset), bytes.end(), dib.GetBits()));
        EXPECT_EQ(PixelsOf(dib.ToImage()), c.expected);
    }
}

TEST(ResourceDib, TakesTheColoursUsedFieldOfAWindowsHeaderOnly)
{
    // Three colours used: the table holds three entries and the pixels follow them.
    Picture picture;
    picture.bitCount = 8;
    picture.colors = {kRed, kGreen, kBlue};
    picture.colorsUsed = 3;
    picture.rows = {{0, 1, 2}, {2, 1, 7}}; // 7 is past the table
    CResourceDib dib;
    ASSERT_TRUE(LoadInto(dib, picture));
    EXPECT_EQ(dib.GetColorCount(), 3);
    EXPECT_EQ(dib.GetPalette(), (std::vector<QRgb>{kRed, kGreen, kBlue}));
    // Index 7 has no entry in the table of three and must come out black instead of reading beyond
    // it.
    EXPECT_EQ(PixelsOf(dib.ToImage()), (std::vector<QRgb>{kRed, kGreen, kBlue, kBlue, kGreen, kBlack}));

    // An OS/2 header has no such field: a 4-bit picture has 16 entries.
    const Picture os2 = SmallPicture(false, 4);
    CResourceDib other;
    ASSERT_TRUE(LoadInto(other, os2));
    EXPECT_EQ(other.GetColorCount(), 16);
}

TEST(ResourceDib, HasNoPaletteAboveEightBits)
{
    CResourceDib dib;
    ASSERT_TRUE(LoadInto(dib, SmallPicture(true, 24)));
    EXPECT_TRUE(dib.GetPalette().empty());
}

TEST(ResourceDib, SkipsALeadingFileHeader)
{
    const Bytes dib = MakeDib(SmallPicture(true, 4));
    Bytes file = {'B', 'M'};
    // The 14-byte file header has only its first two letters set. Its offset to the pixels stays
    // 0, so they have to be found from the header and colour table that follow.
    file.resize(14, 0);
    file.insert(file.end(), dib.begin(), dib.end());
    CResourceDib loaded;
    ASSERT_TRUE(loaded.LoadBytes(file));
    EXPECT_EQ(loaded.GetWidth(), 3);
    EXPECT_EQ(PixelsOf(loaded.ToImage()).front(), kRed);
}

TEST(ResourceDib, RefusesHeadersThatReadPastItsBytes)
{
    // These are 1072 bytes (40 + 1024 + 8) and 788 bytes (12 + 768 + 8). The lambdas take their
    // bytes by value, so each case changes a copy and these two stay whole.
    const Bytes valid = MakeDib(SmallPicture(true, 8));
    const Bytes validCore = MakeDib(SmallPicture(false, 8));
    const auto truncated = [](Bytes bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const auto patched32 = [](Bytes bytes, std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return bytes;
    };
    const auto patched16 = [](Bytes bytes, std::size_t offset, unsigned value) {
        bytes[offset] = static_cast<std::uint8_t>(value & 0xff);
        bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
        return bytes;
    };
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // Most cases sit close to a limit. Width 4 would still fit the 4-byte rows, while width 5
    // needs 8 bytes a row, 16 in all where 8 exist. 2^31 colours of 4 bytes make 2^33, which wraps
    // to 0 in 32 bits, and the largest width and height together ask for about 2^62 bytes. A sum
    // done in 32 bits could let these through.
    const Case cases[] = {
        {"no bytes", {}},
        {"less than a size field", truncated(valid, 3)},
        {"header cut short", truncated(valid, 30)},
        {"header size past the end", patched32(truncated(valid, 60), 0, 400)},
        {"header size below an OS/2 header", patched32(valid, 0, 8)},
        {"colour table cut short", truncated(valid, 40 + 4 * 100)},
        {"last pixel row one byte short", truncated(valid, valid.size() - 1)},
        {"OS/2 colour table cut short", truncated(validCore, 12 + 3 * 100)},
        {"OS/2 pixels one byte short", truncated(validCore, validCore.size() - 1)},
        {"more colours used than 8 bits address", patched32(valid, 32, 257)},
        {"colours used of 2^31", patched32(valid, 32, 0x80000000u)},
        {"width past the rows", patched32(valid, 4, 5)},
        {"height past the rows", patched32(valid, 8, 3)},
        {"width and height of 2^31 - 1", patched32(patched32(valid, 4, 0x7fffffff), 8, 0x7fffffff)},
        {"no width", patched32(valid, 4, 0)},
        {"no height", patched32(valid, 8, 0)},
        {"top-down rows", patched32(valid, 8, static_cast<std::uint32_t>(-2))},
        {"run-length compressed", patched32(valid, 16, 1)},
        {"2 bits per pixel", patched16(valid, 14, 2)},
        {"0 bits per pixel", patched16(valid, 14, 0)},
        {"OS/2 width past the rows", patched16(validCore, 4, 9)},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new object, so the state checked below comes from this refusal alone.
        CResourceDib dib;
        EXPECT_FALSE(dib.LoadBytes(c.bytes)) << c.what;
        EXPECT_FALSE(dib.IsLoaded()) << c.what;
        EXPECT_EQ(dib.GetBitCount(), -1) << c.what;
    }
}

TEST(ResourceDib, ReportsNothingLoadedAndLoadsOnceUntilFreed)
{
    CResourceDib dib;
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetHeight(), 0);
    EXPECT_EQ(dib.GetBitCount(), -1);
    EXPECT_EQ(dib.GetColorCount(), -1);
    EXPECT_EQ(dib.GetBits(), nullptr);
    EXPECT_FALSE(dib.IsWindowsHeader());
    EXPECT_TRUE(dib.GetPalette().empty());
    QImage target(4, 4, QImage::Format_RGB32);
    QPainter painter(&target);
    // Drawing with nothing loaded is allowed and returns 0.
    EXPECT_EQ(dib.Draw(painter, {0, 0, 3, 2}, {0, 0, 3, 2}), 0);

    ASSERT_TRUE(LoadInto(dib, SmallPicture(true, 4)));
    // The refused load must leave the first picture in place, hence the 4 bits checked next. The
    // same OS/2 picture loads once Free has been called, so it was refused only because another
    // was loaded.
    EXPECT_FALSE(LoadInto(dib, SmallPicture(false, 8))) << "a second picture while one is loaded";
    EXPECT_EQ(dib.GetBitCount(), 4);
    dib.Free();
    EXPECT_EQ(dib.GetBitCount(), -1);
    EXPECT_TRUE(dib.GetPalette().empty());
    EXPECT_TRUE(LoadInto(dib, SmallPicture(false, 8)));
}

TEST(ResourceDib, DrawsUnscaledFromTheTopOfTheSourceRectangle)
{
    CResourceDib dib;
    ASSERT_TRUE(LoadInto(dib, SmallPicture(true, 8))); // red green blue / white black grey
    QImage target(5, 5, QImage::Format_RGB32);
    target.fill(0xff123456);
    QPainter painter(&target);
    // The right two columns of the picture, both rows, at (2, 1).
    EXPECT_EQ(dib.Draw(painter, {2, 1, 2, 2}, {1, 0, 2, 2}), 2);
    // The painter is ended before the pixels are read, so that everything drawn has reached the
    // image.
    painter.end();
    EXPECT_EQ(target.pixel(2, 1), kGreen);
    EXPECT_EQ(target.pixel(3, 1), kBlue);
    EXPECT_EQ(target.pixel(2, 2), kBlack);
    EXPECT_EQ(target.pixel(3, 2), kGrey);
    // The fill colour must survive left, right and below the 2 by 2 area, which shows that nothing
    // was painted outside it.
    EXPECT_EQ(target.pixel(1, 1), 0xff123456u);
    EXPECT_EQ(target.pixel(4, 1), 0xff123456u);
    EXPECT_EQ(target.pixel(2, 3), 0xff123456u);

    // Only the bottom row.
    QImage bottom(3, 1, QImage::Format_RGB32);
    QPainter bottomPainter(&bottom);
    // Source rows count from the top although they are stored bottom first, so y = 1 is the white,
    // black, grey row. The result is the number of rows taken, here 1.
    EXPECT_EQ(dib.Draw(bottomPainter, {0, 0, 3, 1}, {0, 1, 3, 1}), 1);
    bottomPainter.end();
    EXPECT_EQ(PixelsOf(bottom), (std::vector<QRgb>{kWhite, kBlack, kGrey}));
}

TEST(ResourceDib, StretchesWithoutMixingColours)
{
    CResourceDib dib;
    ASSERT_TRUE(LoadInto(dib, SmallPicture(false, 24)));
    QImage target(6, 4, QImage::Format_RGB32);
    target.fill(0xff123456);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform); // the picture draws without it all the same
    // The result counts source rows, 2, not the 4 rows painted. Each source pixel becomes a 2 by 2
    // block; smoothing would blend colours where the blocks meet and fail the comparison.
    EXPECT_EQ(dib.Draw(painter, {0, 0, 6, 4}, {0, 0, 3, 2}), 2);
    painter.end();
    const std::vector<QRgb> expected = {
        kRed,   kRed,   kGreen, kGreen, kBlue, kBlue, kRed,   kRed,   kGreen, kGreen, kBlue, kBlue,
        kWhite, kWhite, kBlack, kBlack, kGrey, kGrey, kWhite, kWhite, kBlack, kBlack, kGrey, kGrey,
    };
    EXPECT_EQ(PixelsOf(target), expected);
}

TEST(ResourceDib, DrawsNothingForAnEmptyRectangle)
{
    CResourceDib dib;
    ASSERT_TRUE(LoadInto(dib, SmallPicture(true, 8)));
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(0xff123456);
    QPainter painter(&target);
    // The target rectangle comes first, then the source. A target without width, a source with
    // negative height and a source that starts at (5, 5), outside the 3 by 2 picture, each return
    // 0 and leave the fill colour at the corner where the drawing would begin.
    EXPECT_EQ(dib.Draw(painter, {0, 0, 0, 2}, {0, 0, 3, 2}), 0);
    EXPECT_EQ(dib.Draw(painter, {0, 0, 3, 2}, {0, 0, 3, -2}), 0);
    EXPECT_EQ(dib.Draw(painter, {0, 0, 3, 2}, {5, 5, 3, 2}), 0) << "a source rectangle beside the picture";
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), 0xff123456u);
}
