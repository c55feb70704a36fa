/*
 * Pulls one named entry out of a zip archive held whole in memory. ReadZipEntry finds the end
 * record, walks the directory it points to and, at the matching name, follows the offset to the
 * local header and the data behind it. Stored data is returned as it is, deflated data goes
 * through Inflated. Damaged structures, unknown methods and absent names all give an empty
 * optional.
 */
#include "ZipEntry.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace
{
// Signatures as Little returns them: the bytes 50 4b 05 06 in the file read as 0x06054b50.
constexpr std::uint32_t END_OF_DIRECTORY = 0x06054b50;
constexpr std::uint32_t DIRECTORY_ENTRY = 0x02014b50;
constexpr std::uint32_t LOCAL_HEADER = 0x04034b50;
constexpr std::size_t END_OF_DIRECTORY_SIZE = 22;
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 46;
constexpr std::size_t LOCAL_HEADER_SIZE = 30;
constexpr std::uint16_t STORED = 0;
constexpr std::uint16_t DEFLATED = 8;

// Reads from the highest byte down, so the bytes 50 4b give 0x4b50. It checks no bounds; callers
// make sure nPos + nBytes lies within the data.
std::uint32_t Little(const std::string& bytes, std::size_t nPos, int nBytes)
{
    std::uint32_t nValue = 0;
    for (int n = nBytes - 1; n >= 0; --n)
        nValue = (nValue << 8) | static_cast<unsigned char>(bytes[nPos + static_cast<std::size_t>(n)]);
    return nValue;
}

std::optional<std::string> Inflated(const std::string& bytes, std::size_t nPos, std::size_t nSize,
                                    std::size_t nExpanded)
{
    std::string out(nExpanded, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate data, as zip entries carry no zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + nPos));
    stream.avail_in = static_cast<uInt>(nSize);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // One call is enough because all input and the full output size are at hand. Stopping early,
    // or a size other than the directory's, counts as failure.
    const int nResult = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (nResult != Z_STREAM_END || stream.total_out != nExpanded)
        return std::nullopt;
    return out;
}
}  // namespace

std::optional<std::string> ReadZipEntry(const std::filesystem::path& archive, const std::string& strName)
{
    std::ifstream in(archive, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < END_OF_DIRECTORY_SIZE)
        return std::nullopt;
    // The end record may be followed by a comment, so the search goes backwards from the last
    // place it fits: offset 978 in an archive of 1000 bytes.
    std::size_t nEnd = bytes.size() - END_OF_DIRECTORY_SIZE;
    while (nEnd > 0 && Little(bytes, nEnd, 4) != END_OF_DIRECTORY)
        --nEnd;
    if (Little(bytes, nEnd, 4) != END_OF_DIRECTORY)
        return std::nullopt;
    const std::uint32_t nEntries = Little(bytes, nEnd + 10, 2);
    std::size_t nPos = Little(bytes, nEnd + 16, 4);
    for (std::uint32_t n = 0; n < nEntries && nPos + DIRECTORY_ENTRY_SIZE <= bytes.size(); ++n)
    {
        if (Little(bytes, nPos, 4) != DIRECTORY_ENTRY)
            return std::nullopt;
        const auto nMethod = static_cast<std::uint16_t>(Little(bytes, nPos + 10, 2));
        // Sizes come from the directory, since a local header may leave them zero when they were
        // written after the data.
        const std::size_t nPacked = Little(bytes, nPos + 20, 4);
        const std::size_t nExpanded = Little(bytes, nPos + 24, 4);
        const std::size_t nNameLength = Little(bytes, nPos + 28, 2);
        const std::size_t nExtra = Little(bytes, nPos + 30, 2) + Little(bytes, nPos + 32, 2);
        const std::size_t nLocal = Little(bytes, nPos + 42, 4);
        const std::string strEntry = bytes.substr(nPos + DIRECTORY_ENTRY_SIZE, nNameLength);
        // Moved on before the name is compared, so that continue lands on the next entry.
        nPos += DIRECTORY_ENTRY_SIZE + nNameLength + nExtra;
        if (strEntry != strName)
            continue;
        if (nLocal + LOCAL_HEADER_SIZE > bytes.size() || Little(bytes, nLocal, 4) != LOCAL_HEADER)
            return std::nullopt;
        // The local header has its own name and extra lengths, and the extra part can differ from
        // the directory's.
        const std::size_t nData =
            nLocal + LOCAL_HEADER_SIZE + Little(bytes, nLocal + 26, 2) + Little(bytes, nLocal + 28, 2);
        if (nData + nPacked > bytes.size())
            return std::nullopt;
        if (nMethod == STORED)
            return bytes.substr(nData, nPacked);
        if (nMethod == DEFLATED)
            return Inflated(bytes, nData, nPacked, nExpanded);
        return std::nullopt;
    }
    return std::nullopt;
}
