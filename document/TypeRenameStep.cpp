/*
 * Undoes and redoes a type rename by swapping two recorded sides, each a name, description and
 * stamp. The entry is found again by address at every run, since no pointer to it is kept.
 */
#include "document/TypeRenameStep.h"

#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/HistoryTarget.h"
#include "document/LibraryHint.h"

CTypeRenameStep::CTypeRenameStep(const char* pszName, const CMaterial& renamed, Side before)
    : m_pszName(pszName), m_address(CEntryAddress::Of(renamed)), m_before(std::move(before))
{
    // Read from the entry itself, so the step must be built after the rename.
    m_after.strType = renamed.GetType();
    m_after.strDescription = renamed.GetDescription();
    if (renamed.GetShared() != nullptr)
        m_after.stamp = CRecordStamp::Of(*renamed.GetShared());
}

CHistoryStep::Outcome CTypeRenameStep::Rename(CHistoryTarget& target, const Side& from, const Side& to)
{
    CMatDatabase& database = target.Library();
    CMaterial* pEntry = m_address.Renamed(from.strType).Find(database);
    // The name to return to must be free, or two records would share it.
    if (pEntry == nullptr || database.FindData(to.strType.c_str()) != nullptr)
        return Outcome::Refused;
    const bool bRenamed =
        database.RenameMaterial(pEntry, to.strType.c_str(), to.strDescription.c_str(), to.stamp) != nullptr;
    CLibraryHint hint(CLibraryHint::Kind::ValuesChanged, pEntry->GetCategory());
    hint.m_materials = {pEntry};
    target.Tell(hint);
    if (bRenamed)
        return Outcome::Done;
    // The entry's own name tells how far a failed rename got: already the new one gives Failed,
    // still the old one Unwritten.
    return to.strType == pEntry->GetType() ? Outcome::Failed : Outcome::Unwritten;
}

std::size_t CTypeRenameStep::MemoryBytes() const
{
    return sizeof *this + m_address.MemoryBytes() + m_before.strType.capacity() + m_before.strDescription.capacity() +
           m_after.strType.capacity() + m_after.strDescription.capacity();
}
