#pragma once

// Threads: any; pure functions and constants.

// Little-endian encoding of the file formats' integers, doubles and fixed
// text fields, independent of the host's byte order.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ByteCodec
{
inline void PutInt32(unsigned char* pDst, std::int32_t nValue)
{
    const auto u = static_cast<std::uint32_t>(nValue);
    for (int i = 0; i < 4; ++i)
        pDst[i] = static_cast<unsigned char>(u >> (8 * i));
}

inline std::int32_t GetInt32(const unsigned char* pSrc)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(pSrc[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

inline void PutUInt64(unsigned char* pDst, std::uint64_t u)
{
    for (int i = 0; i < 8; ++i)
        pDst[i] = static_cast<unsigned char>(u >> (8 * i));
}

inline std::uint64_t GetUInt64(const unsigned char* pSrc)
{
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<std::uint64_t>(pSrc[i]) << (8 * i);
    return u;
}

// A run of 64-bit little-endian words, as the work files' headers keep
// their fields.
template <std::size_t N>
inline void PutUInt64s(unsigned char* pDst, const std::array<std::uint64_t, N>& words)
{
    for (std::size_t i = 0; i < N; ++i)
        PutUInt64(pDst + i * 8, words[i]);
}

template <std::size_t N>
inline std::array<std::uint64_t, N> GetUInt64s(const unsigned char* pSrc)
{
    std::array<std::uint64_t, N> words{};
    for (std::size_t i = 0; i < N; ++i)
        words[i] = GetUInt64(pSrc + i * 8);
    return words;
}

inline void PutDouble(unsigned char* pDst, double dValue)
{
    PutUInt64(pDst, std::bit_cast<std::uint64_t>(dValue));
}

inline double GetDouble(const unsigned char* pSrc)
{
    return std::bit_cast<double>(GetUInt64(pSrc));
}

// Length of a zero-terminated text, never looking past nMax bytes.
std::size_t BoundedLength(const char* pszText, std::size_t nMax);

// Writes a text into a field of nWidth bytes: at most nWidth - 1 characters,
// then zeros to the end of the field.
inline void PutText(unsigned char* pDst, std::size_t nWidth, const char* pszText)
{
    const std::size_t nLength = pszText ? BoundedLength(pszText, nWidth - 1) : 0;
    std::memcpy(pDst, pszText ? pszText : "", nLength);
    std::memset(pDst + nLength, 0, nWidth - nLength);
}

// Reads a text field of nFieldWidth bytes into a buffer of nBufferSize bytes,
// up to the terminator and never beyond the field; always terminates.
inline void GetText(char* pszDst, std::size_t nBufferSize, const unsigned char* pSrc,
                    std::size_t nFieldWidth)
{
    const std::size_t nMax = nFieldWidth < nBufferSize - 1 ? nFieldWidth : nBufferSize - 1;
    const std::size_t nLength = BoundedLength(reinterpret_cast<const char*>(pSrc), nMax);
    std::memcpy(pszDst, pSrc, nLength);
    pszDst[nLength] = '\0';
}

// Copies a text into a fixed array, cut to fit, and zero-fills the rest.
template <std::size_t N>
inline void CopyText(char (&szDst)[N], const char* pszText)
{
    PutText(reinterpret_cast<unsigned char*>(szDst), N, pszText);
}

// Same, keeping at most nMaxChars characters.
template <std::size_t N>
inline void CopyText(char (&szDst)[N], const char* pszText, std::size_t nMaxChars)
{
    const std::size_t nWidth = nMaxChars + 1 < N ? nMaxChars + 1 : N;
    PutText(reinterpret_cast<unsigned char*>(szDst), nWidth, pszText);
    std::memset(szDst + nWidth, 0, N - nWidth);
}
}  // namespace ByteCodec
