/*
 * Decodes uncompressed bitmaps held in memory and paints them. Both Load overloads end in
 * LoadBytes, which checks the header, colour table and pixel rows against the number of bytes
 * before it copies them into m_bytes. The getters read their values from that copy, and PixelAt
 * indexes it without further checks, so they depend on those tests. Draw converts the whole
 * picture through ToImage on each call; ToImage fetches each pixel with PixelAt, which looks up
 * m_palette for up to 8 bits per pixel. A loaded object must be freed before it can load again.
 */
#include "app/ResourceDib.h"

#include "framework/ResourceModule.h"

#include <QFile>
#include <QImage>
#include <QPainter>


namespace
{

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kWindowsHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kOpaqueBlack = 0xff000000u;

std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // Low byte first: 0x0F followed by 0x03 gives 0x030F, which is 783. The caller makes sure that
    // both bytes exist.
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 128 or more
    // would reach the sign bit.
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::int32_t ReadSigned32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // Keeps the sign of a Windows header's width and height, so a negative height, which marks
    // rows stored top first, is seen as negative and refused by CheckedBitsOffset.
    return static_cast<std::int32_t>(Read32(bytes, offset));
}

std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return kOpaqueBlack | (red << 16) | (green << 8) | blue;
}

// The fields of a bitmap header that this class reads.
struct HeaderFields
{
    std::uint32_t headerSize = 0;
    long long width = 0;
    long long height = 0;
    int bitCount = 0;
    std::uint32_t compression = kUncompressed;
    std::uint32_t colorsUsed = 0;
};

bool ReadHeader(std::span<const std::uint8_t> dib, HeaderFields& fields)
{
    if (dib.size() < 4)
        return false;
    fields.headerSize = Read32(dib, 0);
    // With the whole header inside the bytes, the fixed offsets below need no checks of their own:
    // the Windows fields end at byte 36 of 40, the others at byte 12 of at least 12.
    if (fields.headerSize < kCoreHeaderSize || fields.headerSize > dib.size())
        return false;
    if (fields.headerSize == kWindowsHeaderSize)
    {
        fields.width = ReadSigned32(dib, 4);
        fields.height = ReadSigned32(dib, 8);
        fields.bitCount = Read16(dib, 14);
        fields.compression = Read32(dib, 16);
        fields.colorsUsed = Read32(dib, 32);
    }
    else
    {
        // These headers have 16-bit sizes, and no compression or colours-used field is read, so
        // both keep their default of 0.
        fields.width = Read16(dib, 4);
        fields.height = Read16(dib, 6);
        fields.bitCount = Read16(dib, 10);
    }
    return true;
}

bool IsReadableBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// Colour-table entries before the pixels.
long long TableEntries(const HeaderFields& fields)
{
    // Up to 8 bits, a count of 0 stands for a full table: 4 bits per pixel give 16 entries.
    if (fields.bitCount <= 8)
        return fields.colorsUsed != 0 ? fields.colorsUsed : (1LL << fields.bitCount);
    // A Windows header may name colours for pictures without palette too;
    // the pixels follow them.
    return fields.headerSize == kWindowsHeaderSize ? fields.colorsUsed : 0;
}

unsigned long long RowBytesOf(long long width, int bitCount)
{
    // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits; (120 + 31) /
    // 32 is 4, so the row takes 16 bytes, one of them padding.
    return ((static_cast<unsigned long long>(width) * bitCount + 31) / 32) * 4;
}

// Where the pixels start, or 0 when the header does not describe a picture
// whose colour table and rows lie inside the bytes.
std::size_t CheckedBitsOffset(std::span<const std::uint8_t> dib, const HeaderFields& fields)
{
    // 0 can mean refusal because a real offset is at least the header's 12 bytes.
    if (fields.width <= 0 || fields.height <= 0 || !IsReadableBitCount(fields.bitCount) ||
        fields.compression != kUncompressed)
        return 0;
    const long long entries = TableEntries(fields);
    // A table larger than the bit count can address (a lying colours-used field).
    if (fields.bitCount <= 8 && entries > (1LL << fields.bitCount))
        return 0;
    const unsigned long long entrySize = fields.headerSize == kWindowsHeaderSize ? 4 : 3;
    const unsigned long long bitsOffset = fields.headerSize + static_cast<unsigned long long>(entries) * entrySize;
    if (bitsOffset > dib.size())
        return 0;
    // Compared by division: rows of a lying width times a lying height can pass 64 bits.
    const unsigned long long rowBytes = RowBytesOf(fields.width, fields.bitCount);
    // The earlier test against dib.size() keeps this subtraction from wrapping, and a width of at
    // least 1 makes rowBytes at least 4, so the division is defined.
    if (static_cast<unsigned long long>(fields.height) > (dib.size() - bitsOffset) / rowBytes)
        return 0;
    return static_cast<std::size_t>(bitsOffset);
}

std::span<const std::uint8_t> WithoutFileHeader(std::span<const std::uint8_t> bytes)
{
    // Nothing else in the file header is read; the pixels are taken to start right after the
    // colour table.
    if (bytes.size() >= kFileHeaderSize && bytes[0] == 'B' && bytes[1] == 'M')
        return bytes.subspan(kFileHeaderSize);
    return bytes;
}

// A rectangle inside a width x height area; empty when nothing is inside.
QRect ClippedTo(const DibRect& rect, int width, int height)
{
    return QRect(rect.left, rect.top, rect.width, rect.height).intersected(QRect(0, 0, width, height));
}

} // namespace

CResourceDib::CResourceDib() = default;

CResourceDib::~CResourceDib()
{
    Free();
}

bool CResourceDib::Load(int resourceId)
{
    return Load(std::to_string(resourceId));
}

bool CResourceDib::Load(const std::string& resourceName)
{
    if (IsLoaded())
        return false;
    QFile file(QString::fromStdString(fw::ResourceModule::BitmapPath(resourceName)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return LoadBytes({reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
}

bool CResourceDib::LoadBytes(std::span<const std::uint8_t> bytes)
{
    if (IsLoaded())
        return false;
    const std::span<const std::uint8_t> dib = WithoutFileHeader(bytes);
    HeaderFields fields;
    if (!ReadHeader(dib, fields))
        return false;
    const std::size_t bitsOffset = CheckedBitsOffset(dib, fields);
    if (bitsOffset == 0)
        return false;
    // Copied only after both checks, so a refused picture leaves the object empty. The copy also
    // lets Load pass a buffer that ends with its call.
    m_bytes.assign(dib.begin(), dib.end());
    m_nBitsOffset = bitsOffset;
    // Reads the header and table from m_bytes, so it must come after the copy.
    BuildPalette();
    return true;
}

void CResourceDib::Free()
{
    m_bytes.clear();
    // clear alone would keep the memory allocated.
    m_bytes.shrink_to_fit();
    m_palette.clear();
    m_nBitsOffset = 0;
}

int CResourceDib::GetWidth() const
{
    if (!IsLoaded())
        return 0;
    return IsWindowsHeader() ? ReadSigned32(m_bytes, 4) : Read16(m_bytes, 4);
}

int CResourceDib::GetHeight() const
{
    if (!IsLoaded())
        return 0;
    return IsWindowsHeader() ? ReadSigned32(m_bytes, 8) : Read16(m_bytes, 6);
}

int CResourceDib::GetBitCount() const
{
    if (!IsLoaded())
        return -1;
    return IsWindowsHeader() ? Read16(m_bytes, 14) : Read16(m_bytes, 10);
}

long long CResourceDib::GetColorCount() const
{
    if (!IsLoaded())
        return -1;
    if (IsWindowsHeader() && Read32(m_bytes, 32) != 0)
        return Read32(m_bytes, 32);
    // This is what the bit count can express, not proof of a table: 24 bits give 16777216.
    return 1LL << GetBitCount();
}

bool CResourceDib::IsWindowsHeader() const
{
    return IsLoaded() && Read32(m_bytes, 0) == kWindowsHeaderSize;
}

const std::uint8_t* CResourceDib::GetBits() const
{
    return IsLoaded() ? m_bytes.data() + m_nBitsOffset : nullptr;
}

int CResourceDib::Draw(QPainter& painter, const DibRect& destination, const DibRect& source) const
{
    if (!IsLoaded() || destination.width <= 0 || destination.height <= 0 || source.width <= 0 ||
        source.height <= 0)
        return 0;
    const QImage image = ToImage();
    // Used only for the early exit and the returned count; the drawing calls get the source as
    // given. Ten rows from top 95 of a picture 100 high count as 5.
    const QRect rows = ClippedTo(source, image.width(), image.height());
    if (rows.isEmpty())
        return 0;
    const bool unscaled = destination.width == source.width && destination.height == source.height;
    if (unscaled)
    {
        painter.drawImage(QPoint(destination.left, destination.top), image,
                          QRect(source.left, source.top, source.width, source.height));
    }
    else
    {
        // Each pixel takes the colour of one source pixel, as with a colour-on-colour stretch.
        painter.save();
        // Set between save and restore, so the caller's painter gets its own hint back.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(destination.left, destination.top, destination.width, destination.height), image,
                          QRectF(source.left, source.top, source.width, source.height));
        painter.restore();
    }
    return rows.height();
}

QImage CResourceDib::ToImage() const
{
    if (!IsLoaded())
        return {};
    const int width = GetWidth();
    const int height = GetHeight();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int row = height - 1 - y; // rows are stored bottom row first
        for (int x = 0; x < width; ++x)
            line[x] = PixelAt(x, row);
    }
    return image;
}

std::uint32_t CResourceDib::ColorAt(std::uint32_t index) const
{
    // A pixel may name an entry past a short colour table.
    return index < m_palette.size() ? m_palette[index] : kOpaqueBlack;
}

std::uint32_t CResourceDib::PixelAt(int x, int row) const
{
    // Here row counts from the bottom, as stored; ToImage has already turned it round.
    const std::uint8_t* bits = GetBits() + RowBytes() * static_cast<std::size_t>(row);
    const int bitCount = GetBitCount();
    switch (bitCount)
    {
    case 1:
    case 4:
    case 8: {
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 starts at bit
        // 12: byte 1, shift 0, so its low half.
        const int bit = x * bitCount;
        const int shift = 8 - bitCount - bit % 8;
        return ColorAt((bits[bit / 8] >> shift) & ((1u << bitCount) - 1));
    }
    case 16: {
        const std::uint32_t value = static_cast<std::uint32_t>(bits[2 * x] | (bits[2 * x + 1] << 8));
        // Repeats the top bits at the bottom so that the full range is reached: 31 becomes 255 and
        // 16 becomes 132. The highest bit of the 16 is ignored.
        const auto expand = [](std::uint32_t five) { return (five << 3) | (five >> 2); };
        return Rgb(expand((value >> 10) & 31), expand((value >> 5) & 31), expand(value & 31));
    }
    case 24:
        return Rgb(bits[3 * x + 2], bits[3 * x + 1], bits[3 * x]);
    default:
        // The fourth byte is skipped; Rgb makes the pixel opaque.
        return Rgb(bits[4 * x + 2], bits[4 * x + 1], bits[4 * x]);
    }
}

std::size_t CResourceDib::RowBytes() const
{
    return static_cast<std::size_t>(RowBytesOf(GetWidth(), GetBitCount()));
}

int CResourceDib::EntrySize() const
{
    return IsWindowsHeader() ? 4 : 3;
}

void CResourceDib::BuildPalette()
{
    m_palette.clear();
    // Deeper pixels carry their own colours, so a table such a picture may still have is not kept.
    if (GetBitCount() > 8)
        return;
    const auto count = static_cast<std::size_t>(GetColorCount());
    // The header's first field is its own size, so this is the first byte after it.
    const std::uint8_t* table = m_bytes.data() + Read32(m_bytes, 0);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* entry = table + i * EntrySize(); // blue, green, red (, reserved)
        m_palette.push_back(Rgb(entry[2], entry[1], entry[0]));
    }
}
