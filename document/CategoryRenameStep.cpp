/*
 * Undoes and redoes a rename with one routine, called with the two names swapped. The category is
 * looked up afresh each time, under the name it should bear at that moment: the new one before an
 * undo, the old one before a redo. The target is told only once the library has accepted the
 * change.
 */
#include "document/CategoryRenameStep.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "document/HistoryTarget.h"
#include "document/LibraryHint.h"

CCategoryRenameStep::CCategoryRenameStep(const char* pszName, const CMatCategory& renamed, std::string oldName)
    : m_pszName(pszName), m_address(CCategoryAddress::Of(&renamed)), m_strOldName(std::move(oldName)),
      m_strNewName(renamed.GetName())
{
}

CHistoryStep::Outcome CCategoryRenameStep::Rename(CHistoryTarget& target, const std::string& from, const std::string& to)
{
    CMatDatabase& database = target.Library();
    CMatCategory* pCategory = m_address.Renamed(from).Find(database);
    if (pCategory == nullptr || !database.RenameCategory(pCategory, to.c_str()))
        return Outcome::Refused;
    target.Tell(CLibraryHint(CLibraryHint::Kind::CategoryRenamed, pCategory));
    return Outcome::Done;
}

std::size_t CCategoryRenameStep::MemoryBytes() const
{
    return sizeof *this + m_address.MemoryBytes() + m_strOldName.capacity() + m_strNewName.capacity();
}
