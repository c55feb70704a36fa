#include "tool/CheckCommand.h"

#include "database/BinaryFile.h"
#include "database/ByteCodec.h"
#include "database/DataFormat.h"
#include "database/IndexFormat.h"
#include "database/MatDatabase.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "tool/ValueCheck.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The check reads both files itself: opening a library makes every member
// of a record take the record's offset and the record's entry take the
// type name stored in the data file, which would hide the faults it looks for.
// It reads the index that opening reads (a committed rewrite's pending one),
// and an error while reading either file fails the check (exit 2) rather
// than passing for the end of the file.

namespace
{
constexpr std::size_t NO_CATEGORY = std::numeric_limits<std::size_t>::max();

struct CCheckArgs
{
    std::string strLibrary;
    bool bJson = false;
    bool bValues = false;
    bool bStrict = false;
};

struct CStoredCategory
{
    std::string strName;
    std::size_t nParent;
};

// A material record as the index file stores it.
struct CStoredEntry
{
    std::string strType;
    std::int32_t nOffset;
    std::int32_t nStoredSize;
    std::size_t nCategory;
};

// The index file's categories and entries, the entries in the order in
// which opening registers them: category by category in stored order, and
// within a category from the last material back to the first.
struct CStoredIndex
{
    std::vector<CStoredCategory> categories;
    std::vector<CStoredEntry> entries;
};

std::string TextField(const unsigned char* pField, std::size_t nWidth)
{
    char szText[DataFormat::NAME_SIZE];
    ByteCodec::GetText(szText, sizeof szText, pField, nWidth);
    return szText;
}

void ThrowOnReadError(const CBinaryFile& file, const char* pszPath)
{
    if (file.HasFailed())
        throw CCommandError(std::string(pszPath) + ": read error");
}

// One category's chain of material records. A record cut short ends the
// chain with an entry of empty type and no record, as opening leaves it.
void ReadMaterialChain(CBinaryFile& file, std::size_t nCategory, CStoredIndex& index)
{
    using namespace IndexFormat;
    std::vector<CStoredEntry> chain;
    for (;;)
    {
        unsigned char record[MATERIAL_RECORD_SIZE];
        if (file.Read(record, sizeof record) != sizeof record)
        {
            chain.push_back({"", -1, -1, nCategory});
            break;
        }
        chain.push_back({TextField(record, DataFormat::NAME_SIZE),
                         ByteCodec::GetInt32(record + OFFSET_DATA_OFFSET),
                         ByteCodec::GetInt32(record + OFFSET_STORED_SIZE), nCategory});
        if (record[OFFSET_FOLLOWS] == 0)
            break;
    }
    index.entries.insert(index.entries.end(), std::make_move_iterator(chain.rbegin()),
                         std::make_move_iterator(chain.rend()));
}

// Reads the tree as opening does: the next sibling before the first child,
// a record cut short ending its branch, an explicit stack for any depth.
CStoredIndex ScanIndex(const char* pszIndexFile)
{
    using namespace IndexFormat;
    CStoredIndex index;
    CBinaryFile file(pszIndexFile, CBinaryFile::Mode::Read);
    if (!file.IsOpen())
        throw CCommandError(std::string(pszIndexFile) + ": cannot be opened");
    file.SetBuffer(1 << 16);
    unsigned char headerBytes[INDEX_HEADER_SIZE];
    const bool bHeaderRead = file.Read(headerBytes, sizeof headerBytes) == sizeof headerBytes;
    ThrowOnReadError(file, pszIndexFile);
    if (!bHeaderRead)
        return index;
    CIndexHeader header;
    header.Decode(headerBytes);
    if (header.m_nRootFlag == 0 || !file.Seek(INDEX_RESERVED_SIZE))
        return index;

    index.categories.push_back({"", NO_CATEGORY});
    std::vector<std::size_t> pending{0};
    while (!pending.empty())
    {
        const std::size_t nCategory = pending.back();
        pending.pop_back();
        unsigned char record[CATEGORY_RECORD_SIZE];
        if (file.Read(record, sizeof record) != sizeof record)
            continue;
        index.categories[nCategory].strName = TextField(record, CATEGORY_NAME_SIZE);
        const std::size_t nParent = index.categories[nCategory].nParent;
        if (ByteCodec::GetInt32(record + OFFSET_HAS_MATERIALS) != 0)
            ReadMaterialChain(file, nCategory, index);
        if (ByteCodec::GetInt32(record + OFFSET_HAS_CHILD) != 0)
        {
            index.categories.push_back({"", nCategory});
            pending.push_back(index.categories.size() - 1);
        }
        if (ByteCodec::GetInt32(record + OFFSET_HAS_NEXT) != 0)
        {
            index.categories.push_back({"", nParent});
            pending.push_back(index.categories.size() - 1);
        }
    }
    ThrowOnReadError(file, pszIndexFile);
    return index;
}

// The category path of an entry as the program shows it, "~\Root\...\",
// leaving out the names nearest the root when it would pass 255 characters.
std::string CategoryPath(const CStoredIndex& index, std::size_t nCategory)
{
    std::vector<const std::string*> names;
    std::size_t nLength = 2;
    for (std::size_t n = nCategory; n != NO_CATEGORY; n = index.categories[n].nParent)
    {
        const std::size_t nPiece = index.categories[n].strName.size() + 1;
        if (nLength + nPiece + 1 > DataFormat::PATH_SIZE)
            break;
        nLength += nPiece;
        names.push_back(&index.categories[n].strName);
    }
    std::string strPath = "~\\";
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        strPath.append(**it).append("\\");
    return strPath;
}

// The type names at the head of data-file records, each read once.
class CRecordTypes
{
public:
    explicit CRecordTypes(const char* pszDataFile)
        : m_file(pszDataFile, CBinaryFile::Mode::Read), m_strPath(pszDataFile)
    {
        m_file.SetBuffer(0);
    }

    std::string At(std::int32_t nOffset)
    {
        auto found = m_types.find(nOffset);
        if (found != m_types.end())
            return found->second;
        unsigned char field[DataFormat::NAME_SIZE] = {};
        if (m_file.IsOpen() && m_file.Seek(nOffset + DataFormat::OFFSET_TYPE))
            m_file.Read(field, sizeof field);
        ThrowOnReadError(m_file, m_strPath.c_str());
        return m_types.emplace(nOffset, TextField(field, sizeof field)).first->second;
    }

private:
    CBinaryFile m_file;
    std::string m_strPath;
    std::unordered_map<std::int32_t, std::string> m_types;
};

struct CCheckReport
{
    std::int64_t nDataFileSize = 0;
    std::size_t nSharedRecords = 0;
    std::int64_t nUnusedRecords = 0;
    std::vector<Json> findings;
    bool bValuesChecked = false;
    std::vector<Json> valueWarnings;
};

Json Finding(const char* pszKind, const CStoredEntry& entry, const std::string& strPath)
{
    Json finding;
    finding["kind"] = pszKind;
    finding["type"] = entry.strType;
    finding["path"] = strPath;
    finding["offset"] = entry.nOffset;
    return finding;
}

// Every entry's offset must lie inside the data file (-1: no record yet),
// with the whole record its stored size asks for, and an entry with a record
// must have a stored size.
void CheckOffset(const CStoredIndex& index, const CStoredEntry& entry, CCheckReport& report)
{
    if (entry.nOffset == -1 || RecordInsideDataFile(entry.nOffset, report.nDataFileSize))
    {
        if (entry.nOffset != -1 && entry.nStoredSize < 0)
            report.findings.push_back(
                Finding("record_without_stored_size", entry, CategoryPath(index, entry.nCategory)));
        return;
    }
    const bool bCutShort = entry.nOffset >= 0 && entry.nOffset < report.nDataFileSize;
    Json finding = Finding(bCutShort ? "record_cut_short" : "offset_outside_data_file", entry,
                           CategoryPath(index, entry.nCategory));
    finding["data_file_size"] = report.nDataFileSize;
    report.findings.push_back(std::move(finding));
}

void CheckMember(const CStoredIndex& index, const CStoredEntry& entry,
                 std::int32_t nRecordOffset, CCheckReport& report)
{
    if (entry.nOffset == nRecordOffset)
        return;
    Json finding = Finding("members_apart", entry, CategoryPath(index, entry.nCategory));
    finding["record_offset"] = nRecordOffset;
    report.findings.push_back(std::move(finding));
}

void CheckRecordType(const CStoredIndex& index, const CStoredEntry& founder,
                     CRecordTypes& recordTypes, CCheckReport& report)
{
    const std::string strStoredType = recordTypes.At(founder.nOffset);
    if (strStoredType == founder.strType)
        return;
    Json finding = Finding("type_mismatch", founder, CategoryPath(index, founder.nCategory));
    finding["stored_type"] = strStoredType;
    report.findings.push_back(std::move(finding));
}

// The first entry registered under a type name founds the shared record:
// the record at its offset must bear the type name, and every later entry
// of that name must point at the same offset.
CCheckReport CheckLibrary(const char* pszIndexFile, const char* pszDataFile)
{
    const CStoredIndex index = ScanIndex(pszIndexFile);
    CCheckReport report;
    report.nDataFileSize = FileSizeOrZero(pszDataFile);
    CRecordTypes recordTypes(pszDataFile);
    std::unordered_map<std::string, std::int32_t> recordOffsets;
    std::unordered_set<std::int32_t> usedOffsets;
    for (const CStoredEntry& entry : index.entries)
    {
        CheckOffset(index, entry, report);
        const auto [record, bFounds] = recordOffsets.emplace(entry.strType, entry.nOffset);
        if (!bFounds)
            CheckMember(index, entry, record->second, report);
        else if (RecordInsideDataFile(entry.nOffset, report.nDataFileSize))
        {
            usedOffsets.insert(entry.nOffset);
            CheckRecordType(index, entry, recordTypes, report);
        }
    }
    report.nSharedRecords = recordOffsets.size();
    report.nUnusedRecords = CountUnusedRecords(report.nDataFileSize, usedOffsets.size());
    return report;
}

// Opening reads what it can of an index that ends inside its category tree;
// the rest of the tree is lost, and saving would write only what was read.
Json IndexCutShortFinding(const COpenFacts& facts)
{
    Json finding;
    finding["kind"] = "index_cut_short";
    finding["categories_read"] = facts.nCategoriesRead;
    finding["materials_read"] = facts.nMaterialsRead;
    return finding;
}

std::string FindingText(const Json& finding)
{
    const std::string strKind = finding["kind"];
    if (strKind == "index_cut_short")
        return "index cut short inside its category tree: only " +
               std::to_string(finding["categories_read"].get<int>()) + " categories and " +
               std::to_string(finding["materials_read"].get<int>()) + " materials could be read";
    std::string strText = finding["type"].get<std::string>() + " in " +
                          finding["path"].get<std::string>() + " at offset " +
                          std::to_string(finding["offset"].get<std::int32_t>());
    if (strKind == "offset_outside_data_file")
        return "offset outside the data file: " + strText + " (data file " +
               std::to_string(finding["data_file_size"].get<std::int64_t>()) + " bytes)";
    if (strKind == "record_cut_short")
        return "record cut short by the end of the data file: " + strText + " (data file " +
               std::to_string(finding["data_file_size"].get<std::int64_t>()) + " bytes)";
    if (strKind == "record_without_stored_size")
        return "stored size -1 with a record: " + strText + " (its values read as zeros)";
    if (strKind == "type_mismatch")
        return "record type differs: " + strText + " holds a record of \"" +
               finding["stored_type"].get<std::string>() + "\"";
    return "members apart: " + strText + ", its shared record at offset " +
           std::to_string(finding["record_offset"].get<std::int32_t>());
}

// What a compaction does about a finding, by the library's rules.
std::string CompactionConsequence(const Json& finding)
{
    const std::string strKind = finding["kind"];
    if (strKind == "offset_outside_data_file")
        return "the entry is kept without values";
    if (strKind == "record_cut_short")
        return "the compaction fails: the record cannot be read whole";
    if (strKind == "record_without_stored_size")
        return "the record at that offset is dropped and the entry gets zero values";
    if (strKind == "type_mismatch")
        return "the record is rewritten under the index's name \"" + finding["type"].get<std::string>() +
               "\"";
    return "the entry joins its shared record; the record at offset " +
           std::to_string(finding["offset"].get<std::int32_t>()) + " is dropped for it";
}

void WriteReportText(const std::string& strLibrary, const CCheckReport& report)
{
    if (report.findings.empty())
        std::cout << strLibrary << ": sound\n";
    else
        std::cout << strLibrary << ": " << report.findings.size()
                  << (report.findings.size() == 1 ? " finding\n" : " findings\n");
    for (const Json& finding : report.findings)
        std::cout << FindingText(finding) << '\n';
    std::cout << "shared records: " << report.nSharedRecords << '\n'
              << "data file size: " << report.nDataFileSize << '\n'
              << "unused records: " << report.nUnusedRecords << '\n';
    if (!report.bValuesChecked)
        return;
    for (const Json& warning : report.valueWarnings)
        std::cout << ValueWarningText(warning) << '\n';
    std::cout << "implausible values: " << report.valueWarnings.size() << '\n';
}

void WriteReportJson(const CCheckReport& report)
{
    Json result;
    result["sound"] = report.findings.empty();
    result["shared_records"] = report.nSharedRecords;
    result["data_file_size"] = report.nDataFileSize;
    result["unused_records"] = report.nUnusedRecords;
    result["findings"] = report.findings;
    if (report.bValuesChecked)
        result["value_warnings"] = report.valueWarnings;
    std::cout << JsonText(result) << '\n';
}

void RunCheck(const CCheckArgs& args)
{
    // Opening first gives the same errors as the other commands for a
    // missing, unreadable or newer library.
    CMatDatabase* pDatabase = KeepUntilExit(OpenLibraryForReading(args.strLibrary));
    CCheckReport report = CheckLibrary(pDatabase->GetOpenedIndexFile().c_str(), pDatabase->GetDataFile());
    if (pDatabase->GetOpenFacts().bIndexCutShort)
        report.findings.insert(report.findings.begin(), IndexCutShortFinding(pDatabase->GetOpenFacts()));
    if (args.bValues)
    {
        report.bValuesChecked = true;
        report.valueWarnings = CheckValues(*pDatabase);
    }
    if (args.bJson)
        WriteReportJson(report);
    else
        WriteReportText(args.strLibrary, report);
    if (!report.findings.empty() || (args.bStrict && !report.valueWarnings.empty()))
        throw CLI::RuntimeError(1);
}
}  // namespace

std::vector<std::string> DescribeFindingsForCompaction(const char* pszIndexFile, const char* pszDataFile)
{
    std::vector<std::string> lines;
    for (const Json& finding : CheckLibrary(pszIndexFile, pszDataFile).findings)
        lines.push_back(FindingText(finding) + "; " + CompactionConsequence(finding));
    return lines;
}

void AddCheckCommand(CLI::App& app)
{
    auto args = std::make_shared<CCheckArgs>();
    CLI::App* pCommand = app.add_subcommand(
        "check", "Integrity of the index against the data file; exit 1 with findings");
    pCommand->add_option("LIB", args->strLibrary, "library path (any extension)")->required();
    pCommand->add_flag("--json", args->bJson, "print one line of JSON");
    pCommand->add_flag("--values", args->bValues,
                       "also warn about implausible values: a value that is not a finite number, "
                       "a modulus, density or strength below 0, Poisson's ratio outside -1 to "
                       "0.5, a yield above its ultimate, a value that looks entered in another "
                       "unit; warnings alone exit 0");
    pCommand->add_flag("--strict", args->bStrict, "exit 1 when there are value warnings");
    pCommand->callback([args] { RunCheck(*args); });
}
