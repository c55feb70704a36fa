/*
 * Changes a material type in place: set writes values or descriptions, rename gives the type a new
 * name. Both check their arguments, take the writer's lock, open the library, find the record,
 * write, and only then report success. Values live in the data file and are written through one
 * member of the shared record, while descriptions are saved with the index. A set of both is
 * therefore two writes, and a failure of the second reports what the first has already done.
 */
#include "tool/EditCommands.h"

#include "database/BinaryFile.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/WriterLock.h"
#include "formats/CommandError.h"
#include "formats/CommandSupport.h"
#include "formats/MaterialValues.h"
#include "formats/MessageText.h"
#include "selection/PropertyCondition.h"
#include "units/NumberText.h"
#include "units/UnitSystem.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <vector>

namespace
{
constexpr char BREAK_LOCK_HELP[] = "take over a lock that a process on another host left";

// nProperty is an index into PROPERTIES, not the row number by which a material addresses its
// values.
struct CAssignment
{
    std::size_t nProperty;
    double dValue;  // in the storage system
};

// "PROP=VALUE [UNIT]" as find --where reads a condition with "=".
std::vector<CAssignment> ParseAssignments(const CSetArgs& args)
{
    std::vector<CAssignment> assignments;
    for (const std::string& strText : args.assignments)
    {
        CPropertyCondition condition;
        std::string strError;
        if (!CPropertyCondition::Parse(strText, args.nSystem, condition, strError))
            throw CCommandError(QuotedForMessage(strText) + ": " + strError);
        // The condition parser also accepts comparisons that are of use only for searching; an
        // assignment has to name one exact value.
        if (condition.op != CPropertyCondition::Op::Equal)
            throw CCommandError(QuotedForMessage(strText) + ": a value is set as PROPERTY=VALUE [UNIT]");
        // A property named twice is refused instead of letting the later value win. The earlier
        // ones are searched in turn, which is enough for a list typed by hand.
        for (const CAssignment& earlier : assignments)
            if (earlier.nProperty == condition.nProperty)
                throw CCommandError(std::string(PROPERTIES[condition.nProperty].pszKey) + " is given twice");
        // For Equal the value stands in dLow.
        assignments.push_back({condition.nProperty, condition.dLow});
    }
    return assignments;
}

// A text for a field of the index, refused rather than cut.
void CheckFits(const char* pszWhat, const std::string& strText, std::size_t nMaxBytes, bool bMayBeEmpty)
{
    if (strText.empty() && !bMayBeEmpty)
        throw CCommandError(std::string(pszWhat) + " is empty");
    // size() counts bytes, so a name in UTF-8 with accented letters reaches the limit with fewer
    // characters. A text of exactly nMaxBytes still fits.
    if (strText.size() > nMaxBytes)
        throw CCommandError(std::string(pszWhat) + " \"" + CutForMessage(strText) + "\" has " +
                            std::to_string(strText.size()) + " bytes; at most " + std::to_string(nMaxBytes) +
                            " fit");
}

// The library opened by its writer (the lock is held), ready to be written
// as the program writes it. bSavesIndex: the command also saves the index,
// which it refuses to do over a tree that could not be read whole.
std::unique_ptr<CMatDatabase> OpenForEditing(const std::string& strLibrary, bool bSavesIndex)
{
    auto pDatabase = OpenLibraryForWriting(strLibrary);
    // Checked before anything is changed: a library in an older format has to be compacted before
    // it can be edited.
    if (pDatabase->m_nVersion < DATABASE_VERSION)
        throw CCommandError(strLibrary + ": format version " + std::to_string(pDatabase->m_nVersion) +
                            " is older than this program's; run vorlin-tool compact first");
    if (pDatabase->GetRoot() == nullptr)
        throw CCommandError(strLibrary + ": the library has no category tree");
    // Setting values alone does not save the index and so is still allowed on such a library.
    if (bSavesIndex && pDatabase->GetOpenFacts().bIndexCutShort)
        throw CCommandError(std::string(pDatabase->GetIndexFile()) +
                            ": the index ends inside its category tree; saving it would keep only the part "
                            "read; nothing was written");
    return pDatabase;
}

CMatData& FindType(const CMatDatabase& database, const std::string& strLibrary, const std::string& strType)
{
    CMatData* pRecord = database.FindData(strType.c_str());
    // A record without members counts as not found. Callers rely on this and use GetFirst()
    // without testing it for null.
    if (pRecord == nullptr || pRecord->GetFirst() == nullptr)
        throw CCommandError(strLibrary + ": no material type " + QuotedForMessage(strType));
    return *pRecord;
}

// Saves the index as the program's Save does (a compaction once more than
// COMPACT_THRESHOLD materials were deleted).
void SaveIndex(CMatDatabase& database, const std::string& strDone, std::ostream& out)
{
    // Read before Save, so that the message goes by the count the save started from. Exactly
    // COMPACT_THRESHOLD deletions do not count as a compaction yet.
    const bool bCompacts = database.m_nDeleted > COMPACT_THRESHOLD;
    // strDone tells the user what state the library is in when the save fails, which depends on
    // what the caller wrote before.
    if (const CResult saved = database.Save(); !saved)
        throw CCommandError(
            saved.EndWithReason(std::string(database.GetIndexFile()) + ": " + saved.GetFailure() + "; " + strDone));
    if (bCompacts)
        out << "saved with a compaction: more than " << COMPACT_THRESHOLD
            << " materials had been deleted since the last one\n";
}

std::string ValueText(double dValue, const std::string& strLabel)
{
    // A property without a unit gives the number alone, with no trailing space.
    return ShortestText(dValue) + (strLabel.empty() ? "" : " " + strLabel);
}

// Writes the new values through the record's newest member, as the sheet's
// OK does, and reports each.
void SetValues(CMatDatabase& database, CMatData& record, const std::vector<CAssignment>& assignments,
               const CSetArgs& args, std::ostream& out)
{
    // FindType has made sure that there is a first member.
    CMaterial& entry = *record.GetFirst();
    {
        // The stored values are loaded first, so that properties not named in the assignments keep
        // what the file holds. The block ends the reader's life before WriteMaterialData goes to
        // the same file.
        CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
        if (!file.IsOpen() || !entry.LoadData(file))
            throw CCommandError(std::string(database.GetDataFile()) + ": the record of " +
                                QuotedForMessage(args.strType) + " cannot be read; nothing was changed");
    }
    CValues before{};
    // Values are fetched by the property's row but kept by its index, the order in which the
    // converter and the labels expect them.
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
        before[i] = entry.GetValue(PROPERTIES[i].nRow);
    CValues after = before;
    for (const CAssignment& assignment : assignments)
    {
        after[assignment.nProperty] = assignment.dValue;
        entry.SetValue(PROPERTIES[assignment.nProperty].nRow, assignment.dValue);
    }
    if (const CResult written = database.WriteMaterialData(&entry); !written)
    {
        // The entry holds the new values by now although they were not written; they are dropped
        // so that memory does not go on disagreeing with the file.
        entry.FreeData();
        throw CCommandError(written.EndWithReason(args.strLibrary + ": " + written.GetFailure() + "; nothing was changed"));
    }
    // The report uses the system of --system whatever unit was typed: a value given in GPa is
    // shown in that system's unit.
    const CValueConverter converter(STORAGE_SYSTEM, args.nSystem);
    const CValues shownBefore = converter.Convert(before);
    const CValues shownAfter = converter.Convert(after);
    // Goes through the assignments, not the properties, so the lines follow the command line's
    // order and a value set to what it was already is reported too.
    for (const CAssignment& assignment : assignments)
    {
        const std::size_t i = assignment.nProperty;
        out << record.GetType() << ": " << PROPERTIES[i].pszKey << ' '
            << ValueText(shownBefore[i], converter.Labels()[i]) << " -> "
            << ValueText(shownAfter[i], converter.Labels()[i]) << '\n';
    }
}

void SetDescriptions(CMatDatabase& database, CMatData& record, const CSetArgs& args, bool bValuesWritten,
                     std::ostream& out)
{
    // The lines are made before the descriptions change, since they quote the old text, and
    // printed only after the save, so that no change is reported that did not reach the index.
    std::vector<std::string> lines;
    // Each entry has a description of its own, so all members of the shared record have to be
    // visited; for the values one member was enough.
    for (CMaterial* pMember = record.GetFirst(); pMember; pMember = pMember->GetNextShared())
    {
        lines.push_back(std::string(record.GetType()) + " in " + pMember->GetPath() + ": description \"" +
                        pMember->GetDescription() + "\" -> \"" + args.strDescription + "\"");
        pMember->SetDescription(args.strDescription.c_str());
    }
    // SetValues has already written to the data file when values were given, and a failed save of
    // the index does not undo that.
    SaveIndex(database, bValuesWritten ? "the values were written, the descriptions were not"
                                       : "nothing was changed",
              out);
    for (const std::string& strLine : lines)
        out << strLine << '\n';
}

void RunSetCommand(const CSetArgs& args)
{
    // Has to come before the first output on the standard streams; later its effect is
    // implementation-defined.
    std::ios::sync_with_stdio(false);
    RunSet(args, std::cout);
}

void RunRenameCommand(const CRenameArgs& args)
{
    RunRename(args, std::cout);
}
}  // namespace

void RunSet(const CSetArgs& args, std::ostream& out)
{
    // Everything the command line says is checked before the library is touched.
    const std::vector<CAssignment> assignments = ParseAssignments(args);
    if (args.bDescriptionGiven)
        CheckFits("--description", args.strDescription, DataFormat::MAX_DESCRIPTION_LENGTH, true);
    if (assignments.empty() && !args.bDescriptionGiven)
        throw CCommandError("nothing to set: give PROPERTY=VALUE or --description");
    // Taken before the library is opened, so that what is read cannot be changed by another writer
    // before it is written back. It is declared before the database and therefore released after
    // it: locals are destroyed in reverse order.
    const auto pLock = LockLibraryForWriting(args.strLibrary, args.bBreakLock);
    const auto pDatabase = OpenForEditing(args.strLibrary, args.bDescriptionGiven);
    CMatData& record = FindType(*pDatabase, args.strLibrary, args.strType);
    // Values go first; if they cannot be written the exception skips the descriptions and the
    // library stays as it was.
    if (!assignments.empty())
        SetValues(*pDatabase, record, assignments, args, out);
    if (args.bDescriptionGiven)
        SetDescriptions(*pDatabase, record, args, !assignments.empty(), out);
    // Setting one value and the description of a type with three entries ends in ": 1 value, the
    // description of 3 entries". With --description alone it reads "0 values".
    out << "set " << record.GetType() << " in " << args.strLibrary << ": " << assignments.size()
        << (assignments.size() == 1 ? " value" : " values");
    if (args.bDescriptionGiven)
        out << ", the description of " << record.GetMemberCount()
            << (record.GetMemberCount() == 1 ? " entry" : " entries");
    out << '\n';
}

void RunRename(const CRenameArgs& args, std::ostream& out)
{
    CheckFits("the new type name", args.strNewType, DataFormat::MAX_NAME_LENGTH, false);
    const auto pLock = LockLibraryForWriting(args.strLibrary, args.bBreakLock);
    // A rename always saves the index, so a library whose index is cut short is refused before the
    // record is touched.
    const auto pDatabase = OpenForEditing(args.strLibrary, true);
    CMatData& record = FindType(*pDatabase, args.strLibrary, args.strType);
    // Stands after FindType, so that a type the library does not hold is still an error, and
    // before the search for the new name, which would find this very record. The command ends as a
    // success.
    if (args.strNewType == args.strType)
    {
        out << args.strType << ": the type is so named already; nothing was written\n";
        return;
    }
    // One record per type name: the program refuses a name the library holds.
    if (pDatabase->FindData(args.strNewType.c_str()) != nullptr)
        throw CCommandError(args.strLibrary + ": the library holds a material type \"" + args.strNewType +
                            "\" already; nothing was renamed");
    // Both are taken before the rename, and record is not used after it.
    const int nEntries = record.GetMemberCount();
    CMaterial* pEntry = record.GetFirst();
    // The call takes name and description together, so the entry's present description is passed
    // back unchanged. Null means failure, with the reason in GetLastResult().
    if (pDatabase->RenameMaterial(pEntry, args.strNewType.c_str(), pEntry->GetDescription()) == nullptr)
    {
        const CResult& failure = pDatabase->GetLastResult();
        throw CCommandError(failure.EndWithReason(args.strLibrary + ": " + failure.GetFailure() + "; nothing was renamed"));
    }
    // The rename is in the data file by now. If saving the index fails, the two files name the
    // type differently, and the message has to say so.
    SaveIndex(*pDatabase,
              "the record bears the new name, the index the old one: the library shows the old name "
              "until it is saved, and check reports the difference",
              out);
    out << "renamed " << args.strType << " to " << args.strNewType << " in " << args.strLibrary << ": "
        << nEntries << (nEntries == 1 ? " entry" : " entries") << '\n';
}

void AddEditCommands(CLI::App& app)
{
    // Shared with the callback, which runs during parsing when this function has long returned;
    // the options write into the same object.
    auto setArgs = std::make_shared<CSetArgs>();
    CLI::App* pSet = app.add_subcommand(
        "set", "Change the values (and the description) of one shared material type, as the property "
               "sheet's OK does: its record is rewritten in place, all or nothing");
    pSet->add_option("LIB", setArgs->strLibrary, "library path (any extension)")->required();
    pSet->add_option("TYPE", setArgs->strType, "material type name (exact, case-sensitive)")->required();
    // Takes several values and is not required, because --description alone is a complete command.
    // RunSet refuses a call that gives neither.
    pSet->add_option("PROP=VALUE", setArgs->assignments,
                     "a value as find --where reads one: \"elastic_modulus=210 GPa\", \"poisson_ratio=0.3\"; "
                     "a bare number is in the unit of --system");
    // The option is kept for its count. The limit in the help is plain text, while RunSet enforces
    // MAX_DESCRIPTION_LENGTH, so the two have to be changed together.
    CLI::Option* pDescription =
        pSet->add_option("--description", setArgs->strDescription,
                         "the description of every entry of the type (at most 80 bytes)");
    pSet->add_option("--system", setArgs->nSystem,
                     "unit system of values given without a unit: 0 SI in meter (default), 1 SI in "
                     "centi-meter, 2 SI in mili-meter, 3 U.S. in feet, 4 U.S. in inch")
        ->check(CLI::Range(0, UNIT_SYSTEM_COUNT - 1));
    pSet->add_flag("--break-lock", setArgs->bBreakLock, BREAK_LOCK_HELP);
    pSet->callback([setArgs, pDescription] {
        // Goes by whether the option was given, not by its text: --description "" is a valid way
        // to clear the descriptions, and leaving the option out keeps them.
        setArgs->bDescriptionGiven = pDescription->count() > 0;
        RunSetCommand(*setArgs);
    });

    auto renameArgs = std::make_shared<CRenameArgs>();
    CLI::App* pRename = app.add_subcommand(
        "rename", "Rename one shared material type, every entry of it, as the list's Rename does, and "
                  "save the index");
    pRename->add_option("LIB", renameArgs->strLibrary, "library path (any extension)")->required();
    pRename->add_option("TYPE", renameArgs->strType, "material type name (exact, case-sensitive)")->required();
    // Here too the help states the limit as text; the one enforced is MAX_NAME_LENGTH in
    // RunRename.
    pRename->add_option("NEWTYPE", renameArgs->strNewType, "the new type name (at most 19 bytes)")->required();
    pRename->add_flag("--break-lock", renameArgs->bBreakLock, BREAK_LOCK_HELP);
    pRename->callback([renameArgs] { RunRenameCommand(*renameArgs); });
}
