/*
 * Builds the question asked before implausible values are kept: an opening text, one line for each
 * finding, and the closing question. The wording comes from string resources, and a finding's rule
 * decides which text is loaded and how many arguments it is given. Findings carry their values and
 * limits in storage units; these are converted to the display units as they are written out.
 */
#include "sheet/ValueQuestion.h"

#include "framework/ResourceModule.h"
#include "res/ResourceIds.h"
#include "document/PropertyColumns.h"

#include <QString>

namespace
{

// A finding gives an index into MATERIAL_PROPERTIES while columns are known by their data row, so
// the row links the two. If no column has that row the first one is returned, which needs a list
// that is not empty.
const PropertyColumn& ColumnOf(std::size_t nProperty)
{
    const int nRow = MATERIAL_PROPERTIES[nProperty].nRow;
    for (const PropertyColumn& column : PropertyColumns())
    {
        if (column.nRow == nRow)
            return column;
    }
    return PropertyColumns().front();
}

// "7850 (kg)/(m)(m)(m)"; Poisson's ratio has no unit.
QString ValueWithUnit(const PropertyColumn& column, double dStored, CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    const std::string unit = PropertyUnit(column, pDisplay);
    const std::string value = PropertyText(column, dStored, pStorage, pDisplay);
    return QString::fromStdString(unit.empty() ? value : value + " " + unit);
}

// "Tensile ultimate strength" as it reads inside a sentence.
QString InSentence(const char* pszLabel)
{
    QString text = QString::fromUtf8(pszLabel);
    // An empty label has no first character to change.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

int TextId(EValueRule rule)
{
    switch (rule)
    {
    case EValueRule::NotFinite:
        return IDS_VALUE_NOT_FINITE;
    case EValueRule::Negative:
        return IDS_VALUE_NEGATIVE;
    case EValueRule::PoissonOutOfRange:
        return IDS_VALUE_POISSON_RANGE;
    case EValueRule::YieldAboveUltimate:
        return IDS_VALUE_YIELD_ABOVE_ULTIMATE;
    case EValueRule::ModulusTooSmall:
        return IDS_VALUE_MODULUS_SMALL;
    case EValueRule::DensityTooLarge:
        return IDS_VALUE_DENSITY_LARGE;
    case EValueRule::ExpansionTooLarge:
        return IDS_VALUE_EXPANSION_LARGE;
    }
    // Reached only by a value that none of the cases names.
    return IDS_VALUE_NOT_FINITE;
}

QString FindingLine(const CValueFinding& finding, CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    const PropertyColumn& column = ColumnOf(finding.nProperty);
    // Fills the two lowest-numbered places, the label and the value. Higher ones stay open for the
    // calls below, so the places in each text must match what its rule passes.
    const QString line = QString::fromStdString(fw::ResourceModule::LoadText(TextId(finding.rule)))
                             .arg(QString::fromUtf8(column.pszLabel),
                                  ValueWithUnit(column, finding.dValue, pStorage, pDisplay));
    switch (finding.rule)
    {
    case EValueRule::YieldAboveUltimate:
    {
        const PropertyColumn& ultimate = ColumnOf(finding.nOther);
        // This rule compares two properties, so the limit is written with the column of the other
        // one: four arguments in all.
        return line.arg(InSentence(ultimate.pszLabel), ValueWithUnit(ultimate, finding.dLimit, pStorage, pDisplay));
    }
    case EValueRule::ModulusTooSmall:
    case EValueRule::DensityTooLarge:
        // The limit in the sheet's units of the same quantity.
        return line.arg(ValueWithUnit(column, finding.dLimit, pStorage, pDisplay));
    case EValueRule::ExpansionTooLarge:
        // The limit is passed twice, first as a bare number and then with its unit.
        return line.arg(QString::fromStdString(PropertyText(column, finding.dLimit, pStorage, pDisplay)),
                        ValueWithUnit(column, finding.dLimit, pStorage, pDisplay));
    default:
        return line;
    }
}

} // namespace

std::string ValueQuestionText(const std::vector<CValueFinding>& findings, CUnitSystem* pStorage,
                              CUnitSystem* pDisplay)
{
    QString text = QString::fromStdString(fw::ResourceModule::LoadText(IDS_VALUES_IMPLAUSIBLE));
    // The line break goes before each finding, so the text does not end in one and the closing
    // question is set off by one blank line.
    for (const CValueFinding& finding : findings)
        text += '\n' + FindingLine(finding, pStorage, pDisplay);
    text += "\n\n" + QString::fromStdString(fw::ResourceModule::LoadText(IDS_KEEP_VALUES));
    return text.toStdString();
}
