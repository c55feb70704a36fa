#pragma once

#include "database/MaterialProperty.h"
#include "framework/PropertySheet.h"
#include "sheet/PropertyPageTables.h"
#include "sheet/PropertyValuesPage.h"

#include <string>

class CMaterial;
class CUnitSystem;

// The property sheet of one material: "Physical Constants" and "Stress
// Limits", OK and Cancel. Fill shows a material's eight values in a display
// unit system; Store puts the confirmed values back into the material's
// block in the storage system.
class CMaterialPage : public fw::PropertySheet
{
public:
    static constexpr int VALUE_COUNT = 8;

    CMaterialPage(std::string caption, fw::Window* pParentWnd = nullptr, int iSelectPage = 0);
    CMaterialPage(int nIDCaption, fw::Window* pParentWnd = nullptr, int iSelectPage = 0);

    // Titles the sheet with the material's type name and fills both pages
    // from its loaded block: values converted from pStorage to pDisplay and
    // narrowed to float, with pDisplay's unit labels. OK then asks before it
    // keeps values that break a rule of physics or of units, unless told
    // that they will not be kept.
    void Fill(const CMaterial& material, CUnitSystem* pStorage, CUnitSystem* pDisplay);
    // Whether OK checks the values (on until the next Fill says otherwise).
    void SetCheckValues(bool bCheck) { m_bCheckValues = bCheck; }
    // Stores the eight values of the pages into the material's loaded block,
    // converted from pDisplay back to pStorage. A value whose text is still
    // the text it was shown with keeps the double it was filled from, bit
    // for bit; a typed value is the nearest double to its text's exact
    // value in the storage system.
    void Store(CMaterial& material, CUnitSystem* pStorage, CUnitSystem* pDisplay);

    CPropertyValuesPage m_structPage{PHYSICAL_CONSTANTS_PAGE};
    CPropertyValuesPage m_fatiguePage{STRESS_LIMITS_PAGE};

protected:
    // When a value breaks a rule: "Keep these values?"; No stays on the sheet.
    bool CanEndWithOK() override;

private:
    struct Value
    {
        int nRow;
        int nSlot; // CPropertyValuesPage::UNCONVERTED: shown as stored
        float* pShown;
        std::string* pTyped;
        std::string* pUnit;
    };
    // The values of the first page, then those of the second.
    Value ValueAt(int index);
    // The double that Store puts into the value's row.
    double StoredValue(int index, CUnitSystem* pStorage, CUnitSystem* pDisplay);
    // The eight values Store would put into the block, as the engine orders them.
    CPropertyValues StoredValues(CUnitSystem* pStorage, CUnitSystem* pDisplay);

    double m_dFilled[VALUE_COUNT] = {};
    std::string m_strShown[VALUE_COUNT];
    CUnitSystem* m_pStorage = nullptr;
    CUnitSystem* m_pDisplay = nullptr;
    bool m_bCheckValues = true;
};
