/*
 * Pulls a library version into a folder, opens it read-only, reads its record values and numbers
 * its categories and materials. The constructor does all of this, so the const lookups afterwards
 * only read finished tables. An id is a position in those tables, and two maps lead from a pointer
 * back to its id.
 */
#include "web/CachedVersion.h"

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "server/LibraryPuller.h"
#include "server/ServerError.h"
#include "web/HttpError.h"

#include <system_error>

namespace
{
constexpr char LIBRARY_BASE[] = "library";
}  // namespace

CCachedVersion::CCachedVersion(CServerConnection& connection, const std::string& strName, int nVersion,
                               std::filesystem::path folder)
    : m_strName(strName), m_nVersion(nVersion), m_folder(std::move(folder))
{
    // Stays outside the try, so that a folder that could not be created is not removed either.
    std::filesystem::create_directory(m_folder);
    try
    {
        const std::string strBase = (m_folder / LIBRARY_BASE).string();
        CLibraryPuller(connection).Pull(strName, nVersion, strBase);
        m_pDatabase = std::make_unique<CMatDatabase>(strBase.c_str());
        if (!m_pDatabase->Open(strBase.c_str(), CMatDatabase::OpenMode::ReadOnly))
            throw CServerError("version " + std::to_string(nVersion) + " of \"" + strName +
                               "\" was pulled but cannot be opened: " + m_pDatabase->GetLastFailure());
        std::string strFailure;
        if (!ReadAllRecordValues(*m_pDatabase, m_values, strFailure))
            throw CServerError("version " + std::to_string(nVersion) + " of \"" + strName +
                               "\" was pulled but its values cannot be read: " + strFailure);
        NumberTree();
    }
    catch (...)
    {
        // The destructor does not run when a constructor throws, so the cleanup is done here as
        // well. The database goes first, since files still open can block the removal on Windows.
        // The error code keeps a failed removal from replacing the exception that is passed on.
        m_pDatabase.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        throw;
    }
}

CCachedVersion::~CCachedVersion()
{
    m_pDatabase.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

// Gives ids in the order categories leave the stack. For a root with children A and B, where A has
// a child A1, the ids are root 0, A 1, A1 2, B 3, and the parents -1, 0, 1, 0.
void CCachedVersion::NumberTree()
{
    // Depth first on an explicit stack: a tree of any depth.
    std::vector<std::pair<const CMatCategory*, int>> pending;
    if (m_pDatabase->GetRoot() != nullptr)
        pending.emplace_back(m_pDatabase->GetRoot(), -1);
    std::vector<const CMatCategory*> children;
    while (!pending.empty())
    {
        // Copied, not referenced, because pop_back destroys the element.
        const auto [pCategory, nParent] = pending.back();
        pending.pop_back();
        const int nId = static_cast<int>(m_categories.size());
        m_categories.push_back(pCategory);
        m_parents.push_back(nParent);
        m_categoryIds.emplace(pCategory, nId);
        // A parent is numbered before its children are pushed, so its path is already there.
        const std::string strParentPath = nParent < 0 ? "~\\" : m_paths[static_cast<std::size_t>(nParent)];
        m_paths.push_back(strParentPath + pCategory->GetName() + "\\");
        for (const CMaterial* pEntry = pCategory->GetFirstMaterial(); pEntry; pEntry = pEntry->GetNext())
        {
            m_materialIds.emplace(pEntry, static_cast<int>(m_materials.size()));
            m_materials.push_back(pEntry);
        }
        children.clear();
        for (const CMatCategory* pChild = pCategory->GetFirstChild(); pChild; pChild = pChild->GetNext())
            children.push_back(pChild);
        // Pushed last to first, so that the first child is on top and its whole subtree is
        // numbered before the next child.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, nId);
    }
}

CPropertyValues CCachedVersion::ValuesOf(const CMaterial& entry) const
{
    const auto found = m_values.find(entry.GetShared());
    return found != m_values.end() ? found->second : CPropertyValues{};
}

int CCachedVersion::IdOf(const CMatCategory* pCategory) const
{
    const auto found = m_categoryIds.find(pCategory);
    return found != m_categoryIds.end() ? found->second : -1;
}

int CCachedVersion::IdOf(const CMaterial* pEntry) const
{
    const auto found = m_materialIds.find(pEntry);
    return found != m_materialIds.end() ? found->second : -1;
}

// The category must be one numbered here: its id is used as an index without the range check that
// MaterialAt makes.
const std::string& CCachedVersion::PathOf(const CMatCategory* pCategory) const
{
    return m_paths[static_cast<std::size_t>(IdOf(pCategory))];
}

const CMaterial& CCachedVersion::MaterialAt(int nId) const
{
    if (nId < 0 || static_cast<std::size_t>(nId) >= m_materials.size())
        throw CHttpError(404, "version " + std::to_string(m_nVersion) + " of \"" + m_strName + "\" has no material " +
                                  std::to_string(nId));
    return *m_materials[static_cast<std::size_t>(nId)];
}
