#pragma once

// A device-independent bitmap from the program's resources, drawn with the
// colours of its own colour table.
//
// Drawing bitmap 170 (the splash picture) at its own size, e.g. in a paint
// handler:
//
//     CResourceDib dib;
//     if (dib.Load(IDB_SPLASH))
//     {
//         QPainter painter(this);
//         const DibRect whole{0, 0, dib.GetWidth(), dib.GetHeight()};
//         dib.Draw(painter, whole, whole);
//     }
//
// GetWidth() and GetHeight() after Load give the window its size. Load
// fails (false) when the resource is missing or its bytes are not a picture
// this class reads; nothing is drawn then.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QImage;
class QPainter;

// A rectangle in pixels: left, top, width, height.
struct DibRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class CResourceDib
{
public:
    CResourceDib();
    ~CResourceDib();
    CResourceDib(const CResourceDib&) = delete;
    CResourceDib& operator=(const CResourceDib&) = delete;

    // Bitmap <id> (or <name>) of the resources. False when a picture is
    // loaded already, when there is no such resource, or when its bytes are
    // refused (see LoadBytes).
    bool Load(int resourceId);
    bool Load(const std::string& resourceName);
    // A picture from its bytes: a bitmap header (40 bytes: Windows; any
    // other size: OS/2, at least 12 bytes), its colour table, then the pixel
    // rows, bottom row first. A leading 14-byte file header ("BM") is
    // skipped. Refused: a header, colour table or pixel rows that would
    // reach past the bytes, no width or height, compressed pixels, or a bit
    // count other than 1, 4, 8, 16, 24 or 32.
    bool LoadBytes(std::span<const std::uint8_t> bytes);
    // Releases the picture and its palette.
    void Free();

    bool IsLoaded() const { return !m_bytes.empty(); }
    // The picture's size; 0 when nothing is loaded.
    int GetWidth() const;
    int GetHeight() const;
    // Bits per pixel; -1 when nothing is loaded.
    int GetBitCount() const;
    // Colour-table entries: a Windows header's colours-used field when it is
    // not 0, else 2 to the power of the bit count; -1 when nothing is loaded.
    long long GetColorCount() const;
    // The colours of the colour table as 0xffRRGGBB, in table order; empty
    // for pictures of more than 8 bits per pixel and when nothing is loaded.
    const std::vector<std::uint32_t>& GetPalette() const { return m_palette; }
    // True when the header's size field is 40.
    bool IsWindowsHeader() const;
    // The first byte of the bottom pixel row; nullptr when nothing is loaded.
    const std::uint8_t* GetBits() const;

    // Draws the source rectangle of the picture (counted from its top row)
    // into the destination rectangle: unscaled when both are the same size,
    // else stretched without smoothing. The number of picture rows drawn;
    // 0 when nothing is loaded or either rectangle is empty.
    int Draw(QPainter& painter, const DibRect& destination, const DibRect& source) const;

    // The picture as an image, top row first; a null image when nothing is loaded.
    QImage ToImage() const;

private:
    std::uint32_t ColorAt(std::uint32_t index) const;
    std::uint32_t PixelAt(int x, int row) const;
    std::size_t RowBytes() const;
    int EntrySize() const;
    void BuildPalette();

    std::vector<std::uint8_t> m_bytes; // header, colour table, pixels; empty when nothing is loaded
    std::vector<std::uint32_t> m_palette;
    std::size_t m_nBitsOffset = 0;
};
