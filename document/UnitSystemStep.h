/*
 * Holds a unit system change as two numbers and replays it in either direction through one method,
 * Choose. With old 0 and new 2, Undo goes from 2 to 0 and Redo from 0 to 2.
 */
#pragma once

#include "document/HistoryStep.h"

#include <cstdint>

// The unit system a library is shown in, chosen anew.
class CUnitSystemStep final : public CHistoryStep
{
public:
    CUnitSystemStep(const char* pszName, std::int32_t nOld, std::int32_t nNew)
        : m_pszName(pszName), m_nOld(nOld), m_nNew(nNew)
    {
    }

    const char* Name() const override { return m_pszName; }
    Outcome Undo(CHistoryTarget& target) override { return Choose(target, m_nNew, m_nOld); }
    Outcome Redo(CHistoryTarget& target) override { return Choose(target, m_nOld, m_nNew); }
    std::size_t MemoryBytes() const override { return sizeof *this; }

private:
    Outcome Choose(CHistoryTarget& target, std::int32_t nFrom, std::int32_t nTo);

    const char* m_pszName;
    std::int32_t m_nOld;
    std::int32_t m_nNew;
};
