/*
 * Shows a material's eight values on two pages and brings them back in storage units. Fill
 * remembers each stored double and the text it is shown as; StoredValue compares the page's text
 * with that memory to decide between the old double and a new conversion. Store and the check on
 * OK both go through StoredValue, so with the same unit systems they work on the same numbers.
 * Fill has to run first, as it sets what the comparison relies on.
 */
#include "sheet/MaterialPage.h"

#include "database/Material.h"
#include "database/ValueRules.h"
#include "framework/NumberFormat.h"
#include "framework/StandardIds.h"
#include "res/ResourceIds.h"
#include "sheet/ValueQuestion.h"
#include "units/DecimalNumber.h"
#include "units/ExactScale.h"
#include "units/UnitConversion.h"
#include "dialogs/QuestionDlg.h"

#include <string_view>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The decimal of a text that the page's float exchange accepted (plain
// decimal or exponent form, blanks around it, an optional sign).
bool ReadTyped(std::string_view text, CDecimalNumber& typed)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return typed.Read(text);
}

// A missing label becomes an empty one, since a std::string cannot be built from a null pointer.
std::string Label(CUnitSystem* pSystem, int nSlot)
{
    const char* label = GetQuantityLabel(pSystem, nSlot);
    return label != nullptr ? label : "";
}

} // namespace

CMaterialPage::CMaterialPage(std::string caption, fw::Window* pParentWnd, int iSelectPage)
    : fw::PropertySheet(std::move(caption), pParentWnd, iSelectPage)
{
    AddPage(m_structPage);
    AddPage(m_fatiguePage);
}

CMaterialPage::CMaterialPage(int nIDCaption, fw::Window* pParentWnd, int iSelectPage)
    : fw::PropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    AddPage(m_structPage);
    AddPage(m_fatiguePage);
}

// Indices 0 to 3 are on m_structPage and 4 to 7 on m_fatiguePage, so index 5 is value 1 of the
// second page. The pointers lead into the page's own members, which Fill writes through.
CMaterialPage::Value CMaterialPage::ValueAt(int index)
{
    const int nPageValues = CPropertyValuesPage::VALUE_COUNT;
    CPropertyValuesPage& page = index < nPageValues ? m_structPage : m_fatiguePage;
    const int n = index % nPageValues;
    const CPropertyValuesPage::Value& value = page.GetTable().values[n];
    return {value.nRow, value.nSlot, &page.m_fValue[n], &page.m_strTyped[n], &page.m_strUnit[n]};
}

void CMaterialPage::Fill(const CMaterial& material, CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    SetTitle(material.GetType());
    m_pStorage = pStorage;
    m_pDisplay = pDisplay;
    // Each Fill turns the check on again, so SetCheckValues(false) has to be called after it.
    m_bCheckValues = true;
    for (int i = 0; i < VALUE_COUNT; ++i)
    {
        const Value value = ValueAt(i);
        const double stored = material.GetValue(value.nRow);
        const bool bConverted = value.nSlot != CPropertyValuesPage::UNCONVERTED;
        const double shown =
            bConverted ? ConvertQuantityValue(pStorage, pDisplay, value.nSlot, stored, nullptr) : stored;
        *value.pShown = static_cast<float>(shown);
        *value.pUnit = bConverted ? Label(pDisplay, value.nSlot) : " ";
        // Kept before conversion and narrowing, because the float shown may have lost digits.
        m_dFilled[i] = stored;
        m_strShown[i] = fw::FormatFloat(*value.pShown);
    }
    // Until a page is confirmed its values count as untouched.
    for (int i = 0; i < VALUE_COUNT; ++i)
        *ValueAt(i).pTyped = m_strShown[i];
}

double CMaterialPage::StoredValue(int index, CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    const Value value = ValueAt(index);
    // The comparison is by text, so retyping exactly what was shown also gives the original double
    // back.
    if (*value.pTyped == m_strShown[index])
        return m_dFilled[index];
    // A typed value is converted from its text exactly, rounded once.
    const bool bUnconverted = value.nSlot == CPropertyValuesPage::UNCONVERTED;
    CDecimalNumber typed;
    if (!ReadTyped(*value.pTyped, typed))
    {
        // A text that cannot be read as a decimal falls back to the float the page holds.
        const double shown = *value.pShown;
        return bUnconverted ? shown : ConvertQuantityValue(pDisplay, pStorage, value.nSlot, shown, nullptr);
    }
    return bUnconverted ? CExactScale().Apply(typed)
                        : ConvertDecimalValue(pDisplay, pStorage, value.nSlot, typed, nullptr);
}

CPropertyValues CMaterialPage::StoredValues(CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    CPropertyValues values{};
    for (int i = 0; i < VALUE_COUNT; ++i)
    {
        // A row that is not among the engine's properties is left out, and values not filled here
        // stay zero.
        const std::size_t nProperty = FindPropertyRow(ValueAt(i).nRow);
        if (nProperty < PROPERTY_COUNT)
            values[nProperty] = StoredValue(i, pStorage, pDisplay);
    }
    return values;
}

void CMaterialPage::Store(CMaterial& material, CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    for (int i = 0; i < VALUE_COUNT; ++i)
        material.SetValue(ValueAt(i).nRow, StoredValue(i, pStorage, pDisplay));
}

bool CMaterialPage::CanEndWithOK()
{
    // Before the first Fill there is no unit system to convert with, so OK passes without a check.
    if (!m_bCheckValues || m_pStorage == nullptr)
        return true;
    const std::vector<CValueFinding> findings = CheckValueRules(StoredValues(m_pStorage, m_pDisplay));
    if (findings.empty())
        return true;
    CQuestionDlg question(ValueQuestionText(findings, m_pStorage, m_pDisplay), this, IDD_KEEP_VALUES);
    // Any result other than ID_OK keeps the sheet open with the values as typed.
    return question.DoModal() == ID_OK;
}
