#include "database/MatData.h"
#include "database/Material.h"
#include "tool/ExportFormats.h"
#include "tool/ExportSource.h"
#include "tool/NumberText.h"

#include <cctype>
#include <string>
#include <unordered_set>

// A deck has no place for strengths (a plastic curve needs more than the
// library holds): only E, nu, density and expansion are written.

namespace
{
constexpr std::size_t MAX_DECK_NAME = 80;

// The deck reads names case-blind, ends a name at a comma and keeps at
// most 80 characters: other characters become '_', and a name that
// another already took (in any case) gets a number.
class CDeckNames
{
public:
    std::string Take(const std::string& strType)
    {
        std::string base;
        for (const char c : strType)
        {
            const auto u = static_cast<unsigned char>(c);
            base += std::isalnum(u) || c == '_' || c == '-' || c == '.' ? c : '_';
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
}  // namespace

void WriteCalculixExport(CExportSource& source, std::ostream& out)
{
    const CLabels& labels = source.Converter().Labels();
    out << "** Vorlin material library, unit system " << source.System() << " ("
        << source.Converter().TargetName() << ")\n"
        << "** elastic modulus " << labels[PROP_ELASTIC_MODULUS] << ", density "
        << labels[PROP_MASS_DENSITY] << ", expansion " << labels[PROP_THERMAL_EXPANSION]
        << "; strengths are not written\n";
    CDeckNames names;
    for (const CExportType& type : source.TypesInTreeOrder())
    {
        const CValues& values = source.ValuesOf(*type.pRecord);
        out << "** " << CommentText(type.pRecord->GetType()) << ": "
            << CommentText(type.pFirstEntry->GetDescription()) << '\n'
            << "*MATERIAL, NAME=" << names.Take(type.pRecord->GetType()) << '\n'
            << "*ELASTIC\n"
            << ShortestText(values[PROP_ELASTIC_MODULUS]) << ", "
            << ShortestText(values[PROP_POISSON_RATIO]) << '\n'
            << "*DENSITY\n"
            << ShortestText(values[PROP_MASS_DENSITY]) << '\n'
            << "*EXPANSION\n"
            << ShortestText(values[PROP_THERMAL_EXPANSION]) << '\n';
    }
}
