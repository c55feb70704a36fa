/*
 * Turns rows of list choices and typed values into search conditions by way of text: each usable
 * row is written out as a condition and read by CPropertyCondition::Parse in the dialog's unit
 * system. The unit beside a row is set at the start and again when its property changes. Controls
 * of one kind are addressed as a base id plus the row number, so their ids must be consecutive.
 */
#include "dialogs/PropertyFindDlg.h"

#include "database/MaterialProperty.h"
#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "res/SelectionMessages.h"
#include "units/UnitConversion.h"

namespace
{
// In the order of the template's operator list.
const char* const OPERATORS[] = {"<", "<=", ">", ">=", "=", "between"};
// The position of "between" in OPERATORS; reordering that array means changing this too.
constexpr int BETWEEN = 5;

std::vector<std::string> PropertyItems()
{
    // The "no property" item comes first, so list position n stands for MATERIAL_PROPERTIES[n -
    // 1].
    std::vector<std::string> items = {msg::FIND_NO_PROPERTY};
    for (const CMaterialProperty& property : MATERIAL_PROPERTIES)
        items.emplace_back(property.pszTitle);
    return items;
}
}  // namespace

CPropertyFindDlg::CPropertyFindDlg(CUnitSystem* pDisplaySystem, int nSystem, fw::Window* pParent)
    : fw::Dialog(IDD_PROPERTY_FIND, pParent), m_pDisplaySystem(pDisplaySystem), m_nSystem(nSystem)
{
}

// Needs a property of at least 1 and an operator from 0 to 5; OnOK skips rows with neither chosen
// before calling it. Operator 3 with the value "100 GPa" gives the property's key followed by " >=
// 100 GPa".
std::string CPropertyFindDlg::ConditionText(const CRow& row)
{
    const std::string strKey = MATERIAL_PROPERTIES[static_cast<std::size_t>(row.nProperty - 1)].pszKey;
    if (row.nOperator == BETWEEN)
        return strKey + " between " + row.strValue + " and " + row.strHigh;
    return strKey + " " + OPERATORS[row.nOperator] + " " + row.strValue;
}

bool CPropertyFindDlg::OnInitDialog()
{
    for (int i = 0; i < FIND_CONDITION_ROWS; ++i)
        SetListItems(IDC_FIND_PROPERTY + i, PropertyItems());
    SetListItems(IDC_FIND_SCOPE, m_scopes);
    const bool bFocusFirst = fw::Dialog::OnInitDialog();
    // ShowUnit reads the property from the list control, not from m_rows.
    for (int i = 0; i < FIND_CONDITION_ROWS; ++i)
        ShowUnit(i);
    return bFocusFirst;
}

void CPropertyFindDlg::DoDataExchange(fw::DataExchange& dx)
{
    for (int i = 0; i < FIND_CONDITION_ROWS; ++i)
    {
        CRow& row = m_rows[static_cast<std::size_t>(i)];
        dx.ListIndex(IDC_FIND_PROPERTY + i, row.nProperty);
        dx.ListIndex(IDC_FIND_OPERATOR + i, row.nOperator);
        dx.Text(IDC_FIND_VALUE + i, row.strValue);
        dx.Text(IDC_FIND_HIGH + i, row.strHigh);
    }
    dx.Text(IDC_FIND_NAME, m_strName, 19);
    dx.ListIndex(IDC_FIND_SCOPE, m_nScope);
}

void CPropertyFindDlg::OnSelChange(int id)
{
    if (id >= IDC_FIND_PROPERTY && id < IDC_FIND_PROPERTY + FIND_CONDITION_ROWS)
        ShowUnit(id - IDC_FIND_PROPERTY);
}

void CPropertyFindDlg::ShowUnit(int nRow)
{
    const int nProperty = GetListSelection(IDC_FIND_PROPERTY + nRow);
    std::string strUnit;
    if (nProperty > 0)
    {
        const int nSlot = MATERIAL_PROPERTIES[static_cast<std::size_t>(nProperty - 1)].nSlot;
        // A property without a quantity, or whose quantity has no label, shows the ratio text; a
        // row without a property shows a blank.
        const char* pszLabel = nSlot == NO_QUANTITY ? nullptr : GetQuantityLabel(m_pDisplaySystem, nSlot);
        strUnit = pszLabel != nullptr ? pszLabel : msg::FIND_RATIO_UNIT;
    }
    SetControlText(IDC_FIND_UNIT + nRow, strUnit);
}

void CPropertyFindDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    std::vector<CPropertyCondition> conditions;
    for (int i = 0; i < FIND_CONDITION_ROWS; ++i)
    {
        const CRow& row = m_rows[static_cast<std::size_t>(i)];
        // An unused row is skipped, not refused, even if its value boxes hold text. With all rows
        // skipped the condition list is empty.
        if (row.nProperty <= 0 || row.nOperator < 0)
            continue;
        CPropertyCondition condition;
        std::string strError;
        if (!CPropertyCondition::Parse(ConditionText(row), m_nSystem, condition, strError))
        {
            fw::ShowMessageBox(msg::FIND_CONDITION_REFUSED + strError);
            return;  // the dialog stays open with what the user typed
        }
        conditions.push_back(condition);
    }
    // Replaced only when every row has been read, so a refused OK leaves the previous conditions
    // untouched.
    m_conditions = std::move(conditions);
    EndDialog(ID_OK);
}
