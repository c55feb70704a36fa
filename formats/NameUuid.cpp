/*
 * Derives a UUID from a namespace and a name, with its own SHA-1. NameUuidIn hashes the namespace
 * bytes followed by the name, keeps the first 16 of the 20 digest bytes, marks version and variant
 * in them and prints them as hex. NameUuid does the same with the fixed material namespace, so
 * changing a byte of that table changes the UUIDs of all names.
 */
#include "formats/NameUuid.h"

#include <array>
#include <cstdint>
#include <vector>

namespace
{
// The namespace of the library's material cards.
constexpr std::array<std::uint8_t, 16> MATERIAL_NAMESPACE = {
    0x3a, 0x0f, 0x3c, 0x5e, 0x7d, 0x4b, 0x4e, 0x59, 0x9a, 0x4e, 0x2f, 0x6c, 0x1b, 0x8d, 0x9e, 0x71};

// nBits must lie between 1 and 31, since a shift by 32 is undefined; the calls here use 1, 5 and
// 30.
std::uint32_t RotateLeft(std::uint32_t nValue, int nBits)
{
    return (nValue << nBits) | (nValue >> (32 - nBits));
}

// SHA-1 (FIPS 180-4) of a message held whole in memory.
std::array<std::uint8_t, 20> Sha1(std::vector<std::uint8_t> message)
{
    // The length has to be taken before the padding makes the message longer.
    const std::uint64_t nBits = static_cast<std::uint64_t>(message.size()) * 8;
    message.push_back(0x80);
    // Stopping at 56 leaves 8 bytes of the last block for the length. A 3-byte message gets 0x80
    // and 52 zeros, 64 bytes in all; one of 60 bytes spills into a second block.
    while (message.size() % 64 != 56)
        message.push_back(0);
    for (int n = 7; n >= 0; --n)
        message.push_back(static_cast<std::uint8_t>(nBits >> (8 * n)));

    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (std::size_t nChunk = 0; nChunk < message.size(); nChunk += 64)
    {
        std::uint32_t w[80];
        // Words are big-endian whatever the machine; each byte is widened first so that the shift
        // by 24 stays unsigned.
        for (int t = 0; t < 16; ++t)
            w[t] = std::uint32_t{message[nChunk + 4 * t]} << 24 |
                   std::uint32_t{message[nChunk + 4 * t + 1]} << 16 |
                   std::uint32_t{message[nChunk + 4 * t + 2]} << 8 |
                   std::uint32_t{message[nChunk + 4 * t + 3]};
        for (int t = 16; t < 80; ++t)
            w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int t = 0; t < 80; ++t)
        {
            std::uint32_t f;
            std::uint32_t k;
            if (t < 20)
                f = (b & c) | (~b & d), k = 0x5A827999;
            else if (t < 40)
                f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (t < 60)
                f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else
                f = b ^ c ^ d, k = 0xCA62C1D6;
            // Computed before the shuffle below, which overwrites the values it needs.
            const std::uint32_t nNext = RotateLeft(a, 5) + f + e + k + w[t];
            e = d;
            d = c;
            c = RotateLeft(b, 30);
            b = a;
            a = nNext;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    std::array<std::uint8_t, 20> digest{};
    // Highest byte of each word first: byte 5 is h[1] shifted right by 16.
    for (int n = 0; n < 20; ++n)
        digest[n] = static_cast<std::uint8_t>(h[n / 4] >> (24 - 8 * (n % 4)));
    return digest;
}
}  // namespace

std::string NameUuid(std::string_view name)
{
    return NameUuidIn(MATERIAL_NAMESPACE, name);
}

std::string NameUuidIn(const std::array<std::uint8_t, 16>& nameSpace, std::string_view name)
{
    std::vector<std::uint8_t> message(nameSpace.begin(), nameSpace.end());
    message.insert(message.end(), name.begin(), name.end());
    std::array<std::uint8_t, 20> digest = Sha1(std::move(message));
    // Only the high half of the byte is replaced: 0xA7 becomes 0x57.
    digest[6] = static_cast<std::uint8_t>((digest[6] & 0x0F) | 0x50);  // version 5
    digest[8] = static_cast<std::uint8_t>((digest[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char HEX[] = "0123456789abcdef";
    std::string text;
    for (int n = 0; n < 16; ++n)
    {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (n == 4 || n == 6 || n == 8 || n == 10)
            text += '-';
        text += HEX[digest[n] >> 4];
        text += HEX[digest[n] & 0x0F];
    }
    return text;
}
