#pragma once

#include "database/MaterialProperty.h"
#include "selection/PropertyCondition.h"
#include "selection/RecordValues.h"

#include <string>
#include <vector>

class CMatCategory;
class CMatDatabase;
class CMaterial;

// Threads: those of its library (see MatDatabase.h).

// One material a find turned up, with the stored values of its record.
struct CFoundMaterial
{
    CMaterial* pEntry;
    CPropertyValues values;  // storage system (SI)
};

// A find by property over a library: conditions joined by and, optionally
// limited to a category and everything below it and to type names that
// contain a text. Each shared record is read once, in the order of the
// data file; the results come in tree order (a category, its materials,
// then its subcategories), each placed entry of a matching record once.
class CMaterialFilter
{
public:
    void AddCondition(const CPropertyCondition& condition) { m_conditions.push_back(condition); }
    const std::vector<CPropertyCondition>& Conditions() const { return m_conditions; }
    // Only this category and its subcategories; nullptr for the whole tree.
    void LimitToCategory(const CMatCategory* pCategory) { m_pCategory = pCategory; }
    // Only type names that contain the text, letters compared without case.
    void LimitToNames(std::string strText) { m_strName = std::move(strText); }

    bool NameMatches(const char* pszType) const;
    bool ValuesMatch(const CPropertyValues& values) const;

    // 0 when the values cannot be read; GetFailure then says why.
    int Run(const CMatDatabase& database, std::vector<CFoundMaterial>& found);
    // The same find over records whose values were read before (every
    // record of the library); a record missing from them is unset.
    void Select(const CMatDatabase& database, const CRecordValues& values, std::vector<CFoundMaterial>& found) const;
    const std::string& GetFailure() const { return m_strFailure; }

private:
    // The entries in tree order within the category whose names fit.
    std::vector<CMaterial*> Candidates(const CMatDatabase& database) const;

    std::vector<CPropertyCondition> m_conditions;
    const CMatCategory* m_pCategory = nullptr;
    std::string m_strName;
    std::string m_strFailure;
};

// The category at a path written as the program shows it ("~\Root\Metals\")
// or with '/' between the names; the root's name comes first, the leading
// "~" and the last separator may be left out. nullptr when there is none.
const CMatCategory* FindCategoryPath(const CMatCategory* pRoot, const std::string& strPath);


// The materials of a category and its subcategories in tree order: the
// category's own, then each subcategory's in turn.
std::vector<CMaterial*> MaterialsInTreeOrder(const CMatCategory* pTop);
