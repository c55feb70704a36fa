#pragma once

#include <cstddef>
#include <string>

// Threads: any; pure functions and constants.

// Bounded copies into the engine's fixed, zero-terminated text fields.
// The destination is always terminated; text that does not fit is cut.

constexpr void CopyText(char* pszDest, std::size_t nSize, const char* pszSource)
{
    std::size_t n = 0;
    if (pszSource != nullptr)
    {
        for (; n + 1 < nSize && pszSource[n] != '\0'; ++n)
            pszDest[n] = pszSource[n];
    }
    pszDest[n] = '\0';
}

constexpr void AppendText(char* pszDest, std::size_t nSize, const char* pszSource)
{
    const std::size_t nUsed = std::char_traits<char>::length(pszDest);
    CopyText(pszDest + nUsed, nSize - nUsed, pszSource);
}

template <std::size_t N>
constexpr void CopyText(char (&szDest)[N], const char* pszSource)
{
    CopyText(szDest, N, pszSource);
}

template <std::size_t N>
constexpr void AppendText(char (&szDest)[N], const char* pszSource)
{
    AppendText(szDest, N, pszSource);
}
