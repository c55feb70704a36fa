#pragma once

// A library opened for export: its tree, the values of each shared record
// (read once, converted into the chosen unit system) and the shared types
// in tree order.

#include "database/BinaryFile.h"
#include "formats/MaterialValues.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CMatData;
class CMatDatabase;
class CMaterial;
class CTreeVisitor;

// One shared type as the per-type formats write it: the first entry met in
// tree order speaks for it; every member's category path is listed.
struct CExportType
{
    const CMatData* pRecord;
    const CMaterial* pFirstEntry;
    std::vector<std::string> memberPaths;
};

class CExportSource
{
public:
    CExportSource(const std::string& strLibrary, int nSystem);
    // A library the caller holds open and keeps while the export runs.
    CExportSource(const CMatDatabase& database, int nSystem);
    ~CExportSource();
    CExportSource(const CExportSource&) = delete;
    CExportSource& operator=(const CExportSource&) = delete;

    const CMatDatabase& Database() const { return *m_pDatabase; }
    // Only these entries (a find's result) are written, in their categories;
    // a category that holds none of them, nor any below it, is left out.
    void LimitTo(std::unordered_set<const CMaterial*> entries);
    // The tree in display order as the formats write it: the whole tree,
    // or the entries it is limited to with the categories that lead to them.
    void Walk(CTreeVisitor& visitor) const;
    int System() const { return m_nSystem; }
    const CValueConverter& Converter() const { return m_converter; }

    // The record's values in the chosen system; read from the data file once.
    const CValues& ValuesOf(const CMatData& record);

    // A text for every shared record whose values have been read, made on a
    // few threads: make may only read the record and its values. Records
    // left out are for the caller to make with ValuesOf.
    using RecordTextMaker = std::function<std::string(const CMatData&, const CValues&)>;
    std::unordered_map<const CMatData*, std::string> RecordTexts(const RecordTextMaker& make) const;

    std::vector<CExportType> TypesInTreeOrder() const;

private:
    void ReadValues();

    std::unique_ptr<CMatDatabase> m_pOwnedDatabase;
    const CMatDatabase* m_pDatabase;
    std::optional<std::unordered_set<const CMaterial*>> m_limit;
    int m_nSystem;
    CValueConverter m_converter;
    CBinaryFile m_dataFile;
    std::unordered_map<const CMatData*, CValues> m_values;
};

// Time and check-in name of an entry's shared record, as `show` prints them.
std::string UpdatedText(const CMaterial& entry);
std::string CheckInText(const CMaterial& entry);
