#pragma once

// Threads: any; a hint that changes no result.

// Asks the processor to fetch the memory at an address into its cache
// ahead of its use, where the compiler can say so; nothing elsewhere.
inline void Prefetch(const void* pAddress)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(pAddress);
#else
    (void)pAddress;
#endif
}
