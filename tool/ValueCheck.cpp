/*
 * Walks the category tree and gathers a JSON warning for each rule that a material type's stored
 * values break. WalkTree calls the visitor for the materials; the visitor loads the shared
 * record's values, passes them to CheckValueRules and appends the findings to m_warnings.
 * CheckValues hands that list to the caller, and ValueWarningText can later turn an entry into a
 * line.
 */
#include "tool/ValueCheck.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/ValueRules.h"
#include "formats/MaterialValues.h"
#include "units/NumberText.h"
#include "formats/TreeWalk.h"

#include <string>
#include <unordered_set>

namespace
{
// The rule a finding breaks, as the warnings have always put it.
std::string RuleText(const CValueFinding& finding)
{
    // There is no default case, so that compilers which check enum switches can point out a rule
    // without a text. The phrases must read well after "is", where ValueWarningText puts them.
    switch (finding.rule)
    {
    case EValueRule::NotFinite:
        return "not a finite number";
    case EValueRule::Negative:
        return "below 0";
    case EValueRule::PoissonOutOfRange:
        return "outside -1 to 0.5";
    case EValueRule::YieldAboveUltimate:
        // This rule sets two properties against each other: nOther names the one that gives the
        // limit, and dLimit is its value.
        return std::string("above ") + PROPERTIES[finding.nOther].pszKey + " " + ShortestText(finding.dLimit);
    case EValueRule::ModulusTooSmall:
        return "under 1e5 Pa: looks entered in another unit (MPa or GPa?)";
    case EValueRule::DensityTooLarge:
        return "over 1e5 kg/m3: looks entered in another unit";
    case EValueRule::ExpansionTooLarge:
        return "over 1e-3 per degree: looks entered in another unit (1e-6 per degree?)";
    }
    return {};
}

class CValueVisitor : public CTreeVisitor
{
public:
    explicit CValueVisitor(const CMatDatabase& database)
        : m_database(database), m_dataFile(database.GetDataFile(), CBinaryFile::Mode::Read)
    {
        m_dataFile.SetBuffer(0);
    }

    void OpenCategory(const std::vector<const CMatCategory*>&) override {}
    void CloseCategory(const CMatCategory&) override {}

    void VisitMaterial(const CMaterial& entry, const std::string& strPath) override
    {
        const CMatData* pRecord = entry.GetShared();
        // Several materials can share a record. The insert fails for one already seen, so a record
        // is checked once and reported under the first path the walk meets. It is marked before
        // loading, so an unreadable record is not tried again.
        if (pRecord == nullptr || !m_checked.insert(pRecord).second)
            return;
        // A record the data file does not hold is the file check's finding.
        CValues values{};
        try
        {
            values = LoadRecordValues(m_dataFile, m_database.GetDataFile(), *pRecord);
        }
        catch (const std::exception&)
        {
            return;
        }
        // Check takes the type and path from these members, so they must be set before the call.
        m_strType = entry.GetType();
        m_strPath = strPath;
        Check(values);
    }

    std::vector<Json> m_warnings;

private:
    void Check(const CValues& values)
    {
        for (const CValueFinding& finding : CheckValueRules(values))
        {
            Json warning;
            warning["kind"] = "value";
            warning["type"] = m_strType;
            warning["path"] = m_strPath;
            warning["property"] = PROPERTIES[finding.nProperty].pszKey;
            warning["value"] = finding.dValue;
            warning["rule"] = RuleText(finding);
            m_warnings.push_back(std::move(warning));
        }
    }

    // Only a reference: the database must outlive the visitor.
    const CMatDatabase& m_database;
    CBinaryFile m_dataFile;
    // Compares records by address, so two records with equal values are both checked.
    std::unordered_set<const CMatData*> m_checked;
    std::string m_strType;
    std::string m_strPath;
};
}  // namespace

std::vector<Json> CheckValues(const CMatDatabase& database)
{
    CValueVisitor rules(database);
    WalkTree(database.GetRoot(), rules);
    // A member is not moved out by a plain return; without std::move the list would be copied.
    return std::move(rules.m_warnings);
}

// Expects a warning as CheckValues builds it: the keys are read without testing that they exist,
// so a key renamed there must be renamed here.
std::string ValueWarningText(const Json& warning)
{
    return "implausible value: " + warning["type"].get<std::string>() + " in " +
           warning["path"].get<std::string>() + ": " + warning["property"].get<std::string>() +
           " " + ShortestText(warning["value"].get<double>()) + " is " +
           warning["rule"].get<std::string>();
}
