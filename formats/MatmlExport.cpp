/*
 * Writes a material library to a stream as one MatML document. WriteMatmlExport opens the root
 * element, writes a Material element for each type in tree order and ends with the Metadata
 * element. The property key joins the two parts: a material's PropertyData names it, and the
 * matching PropertyDetails carries it as its id, next to the readable name and the unit. The
 * helpers share one XMLPrinter, so each must close the elements it opens before it returns.
 */
#include "database/MatData.h"
#include "database/Material.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "units/NumberText.h"

#include <tinyxml2.h>

#include <algorithm>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// MatML names of the eight properties, in the order of PROPERTIES.
constexpr const char* PROPERTY_NAMES[PROPERTY_COUNT] = {
    "Modulus of Elasticity",        "Coefficient of Thermal Expansion",
    "Poisson's Ratio",              "Tensile Yield Strength",
    "Compressive Yield Strength",   "Tensile Ultimate Strength",
    "Compressive Ultimate Strength", "Density",
};

// XML 1.0 has no place for control characters other than tab and line breaks.
std::string XmlSafe(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe)
    {
        // As unsigned values, the bytes of a multi-byte UTF-8 character are 0x80 or more and stay
        // untouched. In a signed char they would be negative and pass for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
            c = '?';
    }
    return safe;
}

void PushTextElement(tinyxml2::XMLPrinter& printer, const char* pszName, const std::string& text)
{
    printer.OpenElement(pszName);
    // A null byte has become '?' by now, so c_str() does not end the text early. PushText itself
    // escapes markup characters such as & and <.
    printer.PushText(XmlSafe(text).c_str());
    printer.CloseElement();
}

// A label such as "(kg)/(m)(m)(m)" as unit names with powers: kg 1, m -3.
std::vector<std::pair<std::string, int>> UnitPowers(const std::string& strLabel)
{
    std::vector<std::pair<std::string, int>> powers;
    int nSign = 1;
    std::size_t nPos = 0;
    while (nPos < strLabel.size())
    {
        // The first slash makes every later name a divisor, since the sign does not turn back. In
        // "(kg)/(m)(m)(m)", kg enters with 1, then m enters with -1 and falls to -2 and -3.
        const char c = strLabel[nPos];
        if (c == '/')
            nSign = -1;
        if (c != '(')
        {
            ++nPos;
            continue;
        }
        // A bracket left open ends the scan, and the names found so far are kept.
        const std::size_t nClose = strLabel.find(')', nPos);
        if (nClose == std::string::npos)
            break;
        const std::string strName = strLabel.substr(nPos + 1, nClose - nPos - 1);
        auto found = std::find_if(powers.begin(), powers.end(),
                                  [&](const auto& power) { return power.first == strName; });
        if (found == powers.end())
            powers.emplace_back(strName, nSign);
        else
            found->second += nSign;
        nPos = nClose + 1;
    }
    return powers;
}

void WriteMaterial(tinyxml2::XMLPrinter& printer, CExportSource& source, const CExportType& type)
{
    printer.OpenElement("Material");
    printer.OpenElement("BulkDetails");
    PushTextElement(printer, "Name", type.pRecord->GetType());
    for (const std::string& strPath : type.memberPaths)
    {
        printer.OpenElement("Class");
        PushTextElement(printer, "Name", strPath);
        printer.CloseElement();
    }
    const CValues& values = source.ValuesOf(*type.pRecord);
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        // An unset value is 0: MatML leaves out what is not known.
        if (values[i] == 0.0)
            continue;
        printer.OpenElement("PropertyData");
        // An attribute has to be pushed before any text or child element, because either of these
        // completes the start tag.
        printer.PushAttribute("property", PROPERTIES[i].pszKey);
        printer.OpenElement("Data");
        printer.PushAttribute("format", "float");
        printer.PushText(ShortestText(values[i]).c_str());
        printer.CloseElement();
        printer.CloseElement();
    }
    PushTextElement(printer, "Notes", type.pFirstEntry->GetDescription());
    printer.CloseElement();
    printer.CloseElement();
}

void WritePropertyDetails(tinyxml2::XMLPrinter& printer, const CExportSource& source)
{
    printer.OpenElement("Metadata");
    for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
    {
        printer.OpenElement("PropertyDetails");
        printer.PushAttribute("id", PROPERTIES[i].pszKey);
        PushTextElement(printer, "Name", PROPERTY_NAMES[i]);
        const std::string& strLabel = source.Converter().Labels()[i];
        if (strLabel.empty())
        {
            printer.OpenElement("Unitless");
            printer.CloseElement();
        }
        else
        {
            printer.OpenElement("Units");
            printer.PushAttribute("system", source.Converter().TargetName().c_str());
            printer.PushAttribute("name", strLabel.c_str());
            // For a density label in kg and m, kg goes without a power attribute and m gets power
            // -3.
            for (const auto& [strName, nPower] : UnitPowers(strLabel))
            {
                printer.OpenElement("Unit");
                if (nPower != 1)
                    printer.PushAttribute("power", nPower);
                PushTextElement(printer, "Name", strName);
                printer.CloseElement();
            }
            printer.CloseElement();
        }
        printer.CloseElement();
    }
    printer.CloseElement();
}

// The printer writes into memory; its text is handed on after each
// material so that a large library is never held as one document.
void Drain(tinyxml2::XMLPrinter& printer, std::ostream& out)
{
    // CStrSize counts the terminating null, which must not reach the stream.
    out.write(printer.CStr(), printer.CStrSize() - 1);
    // With false, the printer treats what follows as a continuation of the same document, not as
    // its first element.
    printer.ClearBuffer(false);
}
}  // namespace

void WriteMatmlExport(CExportSource& source, std::ostream& out)
{
    tinyxml2::XMLPrinter printer;
    // No byte order mark, but an XML declaration.
    printer.PushHeader(false, true);
    printer.OpenElement("MatML_Doc");
    for (const CExportType& type : source.TypesInTreeOrder())
    {
        WriteMaterial(printer, source, type);
        Drain(printer, out);
    }
    WritePropertyDetails(printer, source);
    // This closes MatML_Doc. The last Drain has to follow it, or the end tag would stay in the
    // printer.
    printer.CloseElement();
    Drain(printer, out);
}
