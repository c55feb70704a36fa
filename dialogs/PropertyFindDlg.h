#pragma once

#include "selection/PropertyCondition.h"
#include "framework/Dialog.h"
#include "res/ResourceIds.h"

#include <array>
#include <string>
#include <vector>

class CUnitSystem;

// "Find by Property": up to four conditions, one a row (property, operator,
// value, the upper value of "between", the unit of the library's unit
// system beside it), a text the type names must contain and the part of
// the tree to search. OK reads every condition and keeps the dialog open,
// naming what it did not understand, until all can be used.
class CPropertyFindDlg : public fw::Dialog
{
public:
    // Values without a unit are read in this system, whose labels are shown.
    CPropertyFindDlg(CUnitSystem* pDisplaySystem, int nSystem, fw::Window* pParent = nullptr);

    struct CRow
    {
        int nProperty = 0;  // 0: none, else 1 + the index in MATERIAL_PROPERTIES
        int nOperator = 0;  // <, <=, >, >=, =, between
        std::string strValue;
        std::string strHigh;
    };
    std::array<CRow, FIND_CONDITION_ROWS> m_rows;
    std::string m_strName;
    // The items of "Search in:" (the whole library first) and the one chosen.
    std::vector<std::string> m_scopes;
    int m_nScope = 0;

    // The conditions read on OK, in storage units.
    const std::vector<CPropertyCondition>& Conditions() const { return m_conditions; }

    // The text a row's condition is read from ("elastic_modulus >= 100 GPa").
    static std::string ConditionText(const CRow& row);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(fw::DataExchange& dx) override;
    void OnOK() override;
    void OnSelChange(int id) override;

private:
    void ShowUnit(int nRow);

    CUnitSystem* m_pDisplaySystem;
    int m_nSystem;
    std::vector<CPropertyCondition> m_conditions;
};
