#include "database/MatData.h"
#include "database/Material.h"
#include "formats/CalculixUnits.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "units/Utf8Text.h"
#include "units/NumberText.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>

// A deck has no place for strengths (a plastic curve needs more than the
// library holds): only E, nu, density and expansion are written.

namespace
{
constexpr std::size_t MAX_DECK_NAME = 80;
// The solver reads a number from the first 20 characters of its field.
constexpr std::size_t MAX_DECK_NUMBER = 20;

// The deck reads names case-blind, ends a name at a comma and keeps at
// most 80 characters: other characters become '_' (one for each letter,
// however many bytes its UTF-8 takes), and a name that another already took
// (in any case) gets a number.
class CDeckNames
{
public:
    std::string Take(const std::string& strType)
    {
        std::string base;
        for (std::size_t n = 0; n < strType.size();)
        {
            const char c = strType[n];
            const auto u = static_cast<unsigned char>(c);
            const bool bKept = u < 0x80 && (std::isalnum(u) || c == '_' || c == '-' || c == '.');
            base += bKept ? c : '_';
            // A byte that begins no UTF-8 letter counts as one.
            n += std::max<std::size_t>(Utf8SequenceLength(strType, n), 1);
        }
        if (base.empty())
            base = "MATERIAL";
        base = base.substr(0, MAX_DECK_NAME);
        std::string name = base;
        for (int n = 2; !m_taken.insert(Folded(name)).second; ++n)
        {
            const std::string suffix = "_" + std::to_string(n);
            name = base.substr(0, MAX_DECK_NAME - suffix.size()) + suffix;
        }
        return name;
    }

private:
    static std::string Folded(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    std::unordered_set<std::string> m_taken;
};

// Comment lines of a deck begin with "**"; a line break in a name must not
// end one.
std::string CommentText(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe)
        if (c == '\n' || c == '\r')
            c = ' ';
    return safe;
}

std::string Number(double dValue)
{
    return DeckNumberText(dValue, MAX_DECK_NUMBER);
}

// Unset values are 0: a block that needs one is left out and says so,
// since the solver refuses a zero modulus, fails on a zero density and
// would take a zero expansion for a real one.
void WriteBlocks(std::ostream& out, const CValues& values, const CCalculixUnits& units)
{
    const double dModulus = values[PROP_ELASTIC_MODULUS] * units.dStressPerPascal;
    const double dDensity = values[PROP_MASS_DENSITY] * units.dDensityPerKgM3;
    const double dExpansion = values[PROP_THERMAL_EXPANSION] * units.dExpansionPerPerKelvin;
    if (dModulus != 0.0)
    {
        // An elastic block needs both; 0 is what the library holds.
        if (values[PROP_POISSON_RATIO] == 0.0)
            out << "** Poisson's ratio not set: 0 in *ELASTIC\n";
        out << "*ELASTIC\n" << Number(dModulus) << ", " << Number(values[PROP_POISSON_RATIO]) << '\n';
    }
    else
        out << "** modulus of elasticity not set: no *ELASTIC\n";
    if (dDensity != 0.0)
        out << "*DENSITY\n" << Number(dDensity) << '\n';
    else
        out << "** mass density not set: no *DENSITY\n";
    if (dExpansion != 0.0)
        out << "*EXPANSION\n" << Number(dExpansion) << '\n';
    else
        out << "** thermal expansion not set: no *EXPANSION\n";
}
}  // namespace

void WriteCalculixExport(CExportSource& source, const CCalculixUnits& units, std::ostream& out,
                         std::ostream& notes)
{
    out << "** Vorlin material library in " << units.pszName << ": " << units.pszDescription
        << "\n** strengths are not written\n";
    CDeckNames names;
    for (const CExportType& type : source.TypesInTreeOrder())
    {
        const CValues& values = source.ValuesOf(*type.pRecord);
        const std::string strName = names.Take(type.pRecord->GetType());
        out << "** " << CommentText(type.pRecord->GetType()) << ": "
            << CommentText(type.pFirstEntry->GetDescription()) << '\n'
            << "*MATERIAL, NAME=" << strName << '\n';
        WriteBlocks(out, values, units);
        if (values[PROP_ELASTIC_MODULUS] == 0.0)
            notes << "calculix: " << strName << " (" << type.pRecord->GetType()
                  << ") has no modulus of elasticity: no element can use it\n";
    }
}
