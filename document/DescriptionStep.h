#pragma once

#include "document/EntryAddress.h"
#include "document/HistoryStep.h"

#include <string>

class CMaterial;

// A material given a new description (the list's Rename, type unchanged).
class CDescriptionStep final : public CHistoryStep
{
public:
    // The material already described anew, and its description before.
    CDescriptionStep(const char* pszName, const CMaterial& material, std::string oldDescription);

    const char* Name() const override { return m_pszName; }
    Outcome Undo(CHistoryTarget& target) override { return Describe(target, m_strOld); }
    Outcome Redo(CHistoryTarget& target) override { return Describe(target, m_strNew); }
    std::size_t MemoryBytes() const override;

private:
    Outcome Describe(CHistoryTarget& target, const std::string& description);

    const char* m_pszName;
    CEntryAddress m_address;
    std::string m_strOld;
    std::string m_strNew;
};
