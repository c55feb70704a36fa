#pragma once

#include "selection/RecordValues.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CMatCategory;
class CMatDatabase;
class CMaterial;
class CServerConnection;

// One published version, pulled from the server into a folder of the
// cache as `vorlin-tool pull` writes it, and opened there for reading: the
// tree, every record's values read once, and the numbers its URLs give
// categories and materials. A published version never changes, so it is
// shared by every request that reads it; the folder goes with the object.
class CCachedVersion
{
public:
    // Pulls version nVersion of the library into the folder, which must
    // not exist yet. Throws CServerError.
    CCachedVersion(CServerConnection& connection, const std::string& strName, int nVersion,
                   std::filesystem::path folder);
    ~CCachedVersion();
    CCachedVersion(const CCachedVersion&) = delete;
    CCachedVersion& operator=(const CCachedVersion&) = delete;

    const std::string& Name() const { return m_strName; }
    int Number() const { return m_nVersion; }
    const CMatDatabase& Database() const { return *m_pDatabase; }
    const CRecordValues& Values() const { return m_values; }
    // The stored values of an entry's record; all 0 when it has none.
    CPropertyValues ValuesOf(const CMaterial& entry) const;

    // Categories numbered from 0 in tree order (a category before its
    // children, the root first), materials from 0 in tree order (a
    // category's own, then its subcategories').
    const std::vector<const CMatCategory*>& Categories() const { return m_categories; }
    const std::vector<const CMaterial*>& Materials() const { return m_materials; }
    // The material a URL numbers; throws CHttpError 404 for a number it has not.
    const CMaterial& MaterialAt(int nId) const;
    int IdOf(const CMatCategory* pCategory) const;
    int IdOf(const CMaterial* pEntry) const;
    // "~\Root\Metals\": a category's path as the program shows it, whole.
    const std::string& PathOf(const CMatCategory* pCategory) const;
    // The parent's id of each category; -1 for the root.
    int ParentOf(int nCategory) const { return m_parents[static_cast<std::size_t>(nCategory)]; }

private:
    void NumberTree();

    std::string m_strName;
    int m_nVersion;
    std::filesystem::path m_folder;
    std::unique_ptr<CMatDatabase> m_pDatabase;
    CRecordValues m_values;
    std::vector<const CMatCategory*> m_categories;
    std::vector<int> m_parents;
    std::vector<std::string> m_paths;
    std::vector<const CMaterial*> m_materials;
    std::unordered_map<const CMatCategory*, int> m_categoryIds;
    std::unordered_map<const CMaterial*, int> m_materialIds;
};
