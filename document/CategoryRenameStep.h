#pragma once

#include "document/CategoryAddress.h"
#include "document/HistoryStep.h"

#include <string>

class CMatCategory;

// A category given a new name.
class CCategoryRenameStep final : public CHistoryStep
{
public:
    // The category already renamed, and its name before.
    CCategoryRenameStep(const char* pszName, const CMatCategory& renamed, std::string oldName);

    const char* Name() const override { return m_pszName; }
    Outcome Undo(CHistoryTarget& target) override { return Rename(target, m_strNewName, m_strOldName); }
    Outcome Redo(CHistoryTarget& target) override { return Rename(target, m_strOldName, m_strNewName); }
    std::size_t MemoryBytes() const override;

private:
    Outcome Rename(CHistoryTarget& target, const std::string& from, const std::string& to);

    const char* m_pszName;
    CCategoryAddress m_address; // under the new name
    std::string m_strOldName;
    std::string m_strNewName;
};
