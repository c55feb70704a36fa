// The two pages of the material property sheet: each of the eight values is
// shown in its own edit box, converted in its own quantity, with its own unit
// label beside it, and a value typed there is stored into its own row.
#include "database/BinaryFile.h"
#include "database/DataFormat.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "framework/StandardIds.h"
#include "framework/testing/ScriptedHost.h"
#include "res/ResourceIds.h"
#include "sheet/MaterialPage.h"
#include "units/UnitSystemSet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace
{

// A value of the sheet: where it is shown and what it shows in SI units in
// millimetres, where each quantity has a factor of its own.
struct SheetValue
{
    int nPage;
    int nEdit;
    int nUnit;
    int nRow;
    double dStored;     // in SI units in metres
    const char* pszShown;
    const char* pszUnit;
    const char* pszTyped;
    double dTypedStored; // the typed value in SI units in metres
};

constexpr SheetValue SHEET_VALUES[] = {
    {0, IDC_MODULUS, IDC_MODULUS_UNIT, ROW_ELASTIC_MODULUS, 1.6e10, "16000", "(MPa)", "70000", 7.0e10},
    {0, IDC_POISSON, IDC_POISSON_UNIT, ROW_POISSON_RATIO, 0.25, "0.25", " ", "0.3", 0.3},
    {0, IDC_DENSITY, IDC_DENSITY_UNIT, ROW_MASS_DENSITY, 2500.0, "2.5e-06", "(kg)/(mm)(mm)(mm)", "2.6e-6", 2600.0},
    {0, IDC_EXPANSION, IDC_EXPANSION_UNIT, ROW_THERMAL_EXPANSION, 1.5e-5, "1.5e-05", "1/(C)", "2.5e-5", 2.5e-5},
    {1, IDC_TENS_YIELD, IDC_TENS_YIELD_UNIT, ROW_TENSILE_YIELD, 1.0e8, "100", "(MPa)", "110", 1.1e8},
    {1, IDC_COMP_YIELD, IDC_COMP_YIELD_UNIT, ROW_COMPRESSIVE_YIELD, 2.0e8, "200", "(MPa)", "210", 2.1e8},
    {1, IDC_TENS_ULT, IDC_TENS_ULT_UNIT, ROW_TENSILE_ULTIMATE, 3.0e8, "300", "(MPa)", "310", 3.1e8},
    {1, IDC_COMP_ULT, IDC_COMP_ULT_UNIT, ROW_COMPRESSIVE_ULTIMATE, 4.0e8, "400", "(MPa)", "410", 4.1e8},
};

constexpr int SI_MILLIMETRE = 2;

class MaterialSheetPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const std::string base = m_dir.filePath(QStringLiteral("lib")).toStdString();
        m_pDatabase = std::make_unique<CMatDatabase>(base.c_str(), "Material Category");
        ASSERT_TRUE(m_pDatabase->CreateFiles(base.c_str()));
        m_pMaterial = m_pDatabase->NewMaterial(m_pDatabase->GetRoot(), "Distinct", "a value of its own in each row");
        ASSERT_NE(m_pMaterial, nullptr);
        CBinaryFile file(m_pDatabase->GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(m_pMaterial->LoadData(file));
        for (const SheetValue& value : SHEET_VALUES)
            m_pMaterial->SetValue(value.nRow, value.dStored);
    }

    // Expects every value of one page and types over each.
    static void CheckAndTypePage(fw::testing::PropertySheetScript& script, int nPage)
    {
        script.SelectPage(nPage);
        for (const SheetValue& value : SHEET_VALUES)
        {
            if (value.nPage == nPage)
                script.ExpectText(value.nEdit, value.pszShown).ExpectText(value.nUnit, value.pszUnit);
        }
        for (const SheetValue& value : SHEET_VALUES)
        {
            if (value.nPage == nPage)
                script.Type(value.nEdit, value.pszTyped);
        }
    }

    QTemporaryDir m_dir;
    CUnitSystemSet m_units;
    std::unique_ptr<CMatDatabase> m_pDatabase;
    CMaterial* m_pMaterial = nullptr;
};

} // namespace

TEST_F(MaterialSheetPagesTest, EachValueIsShownAndStoredThroughItsOwnControlsRowAndQuantity)
{
    CMaterialPage sheet("Material Properties");
    sheet.Fill(*m_pMaterial, m_units.Get(0), m_units.Get(SI_MILLIMETRE));
    fw::testing::ScriptedHost host;
    auto& script = host.ExpectPropertySheet("Distinct").ExpectTabs({"Physical Constants", "Stress Limits"});
    CheckAndTypePage(script, 0);
    CheckAndTypePage(script, 1);
    script.Press(ID_OK);
    ASSERT_EQ(sheet.DoModal(), ID_OK);
    EXPECT_TRUE(host.Done());

    sheet.Store(*m_pMaterial, m_units.Get(0), m_units.Get(SI_MILLIMETRE));
    for (const SheetValue& value : SHEET_VALUES)
        EXPECT_DOUBLE_EQ(m_pMaterial->GetValue(value.nRow), value.dTypedStored) << "row " << value.nRow;
}
