/*
 * Swaps a material's description between the old and the new text, with Undo and Redo running the
 * same routine on a different string.
 */
#include "document/DescriptionStep.h"

#include "database/Material.h"
#include "document/HistoryTarget.h"
#include "document/LibraryHint.h"

CDescriptionStep::CDescriptionStep(const char* pszName, const CMaterial& material, std::string oldDescription)
    : m_pszName(pszName), m_address(CEntryAddress::Of(material)), m_strOld(std::move(oldDescription)),
      m_strNew(material.GetDescription())
{
}

CHistoryStep::Outcome CDescriptionStep::Describe(CHistoryTarget& target, const std::string& description)
{
    CMaterial* pEntry = m_address.Find(target.Library());
    if (pEntry == nullptr)
        return Outcome::Refused;
    // The text is set before the views are told, so whatever they read back from the entry is
    // already current.
    pEntry->SetDescription(description.c_str());
    CLibraryHint hint(CLibraryHint::Kind::ValuesChanged, pEntry->GetCategory());
    hint.m_materials = {pEntry};
    target.Tell(hint);
    return Outcome::Done;
}

std::size_t CDescriptionStep::MemoryBytes() const
{
    return sizeof *this + m_address.MemoryBytes() + m_strOld.capacity() + m_strNew.capacity();
}
