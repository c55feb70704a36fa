#include "tool/ValueCheck.h"

#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "tool/MaterialValues.h"
#include "tool/NumberText.h"
#include "tool/TreeWalk.h"

#include <cmath>
#include <string>
#include <unordered_set>

namespace
{
// Below these an elastic modulus, above these a density or an expansion
// coefficient is far outside any engineering material in SI: most likely
// typed in MPa or GPa, g/cm3 or microstrain per degree.
constexpr double MIN_PLAUSIBLE_MODULUS = 1e5;        // Pa
constexpr double MAX_PLAUSIBLE_DENSITY = 1e5;        // kg/m3
constexpr double MAX_PLAUSIBLE_EXPANSION = 1e-3;     // 1/C
constexpr double MIN_POISSON_RATIO = -1.0;
constexpr double MAX_POISSON_RATIO = 0.5;

constexpr std::size_t NOT_NEGATIVE[] = {PROP_ELASTIC_MODULUS, PROP_MASS_DENSITY,
                                        PROP_TENSILE_YIELD,   PROP_COMPRESSIVE_YIELD,
                                        PROP_TENSILE_ULTIMATE, PROP_COMPRESSIVE_ULTIMATE};

class CValueRules : public CTreeVisitor
{
public:
    explicit CValueRules(const CMatDatabase& database)
        : m_database(database), m_dataFile(database.GetDataFile(), CBinaryFile::Mode::Read)
    {
        m_dataFile.SetBuffer(0);
    }

    void OpenCategory(const std::vector<const CMatCategory*>&) override {}
    void CloseCategory(const CMatCategory&) override {}

    void VisitMaterial(const CMaterial& entry, const std::string& strPath) override
    {
        const CMatData* pRecord = entry.GetShared();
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
        m_strType = entry.GetType();
        m_strPath = strPath;
        Check(values);
    }

    std::vector<Json> m_warnings;

private:
    void Warn(std::size_t nProperty, double dValue, const std::string& strRule)
    {
        Json warning;
        warning["kind"] = "value";
        warning["type"] = m_strType;
        warning["path"] = m_strPath;
        warning["property"] = PROPERTIES[nProperty].pszKey;
        warning["value"] = dValue;
        warning["rule"] = strRule;
        m_warnings.push_back(std::move(warning));
    }

    void CheckYield(const CValues& values, std::size_t nYield, std::size_t nUltimate)
    {
        if (values[nYield] != 0.0 && values[nUltimate] != 0.0 && values[nYield] > values[nUltimate])
            Warn(nYield, values[nYield],
                 std::string("above ") + PROPERTIES[nUltimate].pszKey + " " +
                     ShortestText(values[nUltimate]));
    }

    void Check(const CValues& values)
    {
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            if (!std::isfinite(values[i]))
                Warn(i, values[i], "not a finite number");
        for (const std::size_t nProperty : NOT_NEGATIVE)
            if (values[nProperty] < 0.0)
                Warn(nProperty, values[nProperty], "below 0");
        const double dPoisson = values[PROP_POISSON_RATIO];
        if (dPoisson < MIN_POISSON_RATIO || dPoisson > MAX_POISSON_RATIO)
            Warn(PROP_POISSON_RATIO, dPoisson, "outside -1 to 0.5");
        CheckYield(values, PROP_TENSILE_YIELD, PROP_TENSILE_ULTIMATE);
        CheckYield(values, PROP_COMPRESSIVE_YIELD, PROP_COMPRESSIVE_ULTIMATE);
        const double dModulus = values[PROP_ELASTIC_MODULUS];
        if (dModulus > 0.0 && dModulus < MIN_PLAUSIBLE_MODULUS)
            Warn(PROP_ELASTIC_MODULUS, dModulus,
                 "under 1e5 Pa: looks entered in another unit (MPa or GPa?)");
        if (values[PROP_MASS_DENSITY] > MAX_PLAUSIBLE_DENSITY)
            Warn(PROP_MASS_DENSITY, values[PROP_MASS_DENSITY],
                 "over 1e5 kg/m3: looks entered in another unit");
        if (std::fabs(values[PROP_THERMAL_EXPANSION]) > MAX_PLAUSIBLE_EXPANSION)
            Warn(PROP_THERMAL_EXPANSION, values[PROP_THERMAL_EXPANSION],
                 "over 1e-3 per degree: looks entered in another unit (1e-6 per degree?)");
    }

    const CMatDatabase& m_database;
    CBinaryFile m_dataFile;
    std::unordered_set<const CMatData*> m_checked;
    std::string m_strType;
    std::string m_strPath;
};
}  // namespace

std::vector<Json> CheckValues(const CMatDatabase& database)
{
    CValueRules rules(database);
    WalkTree(database.GetRoot(), rules);
    return std::move(rules.m_warnings);
}

std::string ValueWarningText(const Json& warning)
{
    return "implausible value: " + warning["type"].get<std::string>() + " in " +
           warning["path"].get<std::string>() + ": " + warning["property"].get<std::string>() +
           " " + ShortestText(warning["value"].get<double>()) + " is " +
           warning["rule"].get<std::string>();
}
