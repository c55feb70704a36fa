/*
 * Puts a copy into a category and gathers the type names of those that failed, so that a command
 * can go through a whole batch and report the failures in one message at the end.
 */
#include "document/EditSupport.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "framework/MessageBox.h"
#include "res/EditMessages.h"
#include "res/Messages.h"


namespace edit
{

CMaterial* Place(CMatDatabase& database, CMatCategory* pCategory, std::unique_ptr<CMaterial> pEntry,
                 CBinaryFile& dataFile, std::vector<std::string>& failed)
{
    CMaterial* pPlaced = pEntry.release(); // owned by the category once placed
    if (database.AddMaterial(pCategory, pPlaced, dataFile) != nullptr)
        return pPlaced;
    // The name is copied first, since GetType reads it from the entry that the next lines get rid
    // of.
    failed.emplace_back(pPlaced->GetType());
    // A failed add may or may not have linked the entry into the category, and only an entry left
    // outside it is deleted here.
    if (pPlaced->GetCategory() == pCategory)
        pCategory->RemoveMaterial(pPlaced);
    else
        delete pPlaced;
    return nullptr;
}

void ReportDuplicate(const char* pszType)
{
    fw::ShowMessageBox(msg::SAME_MATERIAL_TYPE + std::string("\n") + pszType);
}

void ReportFailedAdditions(const CMatDatabase& database, const std::vector<std::string>& failed)
{
    if (failed.empty())
        return;
    std::string text = msg::ADD_COPIES_FAILED + std::string(database.GetDataFile());
    for (const std::string& type : failed)
        text += "\n" + type;
    fw::ShowMessageBox(text);
}

} // namespace edit
