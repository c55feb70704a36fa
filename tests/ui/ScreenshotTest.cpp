// Pictures of every dialog, for looking at them: set VORLIN_SCREENSHOT_DIR to
// a folder and run this suite. Without the variable the dialogs are still
// built and shown, and nothing is written.
#include "res/ResourceIds.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/CategoryDlg.h"
#include "dialogs/DataShareDlg.h"
#include "dialogs/DeleteConfirmDlg.h"
#include "dialogs/MatSearchDlg.h"
#include "dialogs/MatTypeDlg.h"
#include "dialogs/ShortcutRenameDlg.h"
#include "dialogs/UpdateConfirmDlg.h"
#include "dialogs/UnitSystemDlg.h"

#include "framework/testing/ScriptedHost.h"

#include <gtest/gtest.h>

using fw::testing::ScriptedHost;

namespace
{

// Shows a dialog, takes its picture and cancels it.
void Snap(fw::Dialog& dialog, const char* caption, const char* name)
{
    ScriptedHost host;
    host.ExpectDialog(caption).Snapshot(name).CloseByCaption();
    dialog.DoModal();
}

} // namespace

TEST(Screenshots, PromptDialogs)
{
    CCategoryDlg category;
    category.m_strName = "Stainless Steels";
    Snap(category, "Category", "147-category");

    CMatTypeDlg matType;
    matType.m_strType = "AISI 316L";
    matType.m_strDescription = "Austenitic stainless steel, low carbon, annealed bar";
    Snap(matType, "Material Type", "148-material-type");

    CDataShareDlg dataShare;
    dataShare.m_strType = "AISI 316L";
    Snap(dataShare, "Confirmation of Data Sharing", "149-data-sharing");

    CMatSearchDlg search;
    search.m_strName = "6061-T6";
    Snap(search, "Material Search", "151-material-search");

    CUpdateConfirmDlg update;
    update.m_strIndexFile = "/home/engineer/libraries/structural-steels.idx";
    Snap(update, "Update Confirm", "162-update-confirm");

    CShortcutRenameDlg rename;
    Snap(rename, "Confirmation of Shortcut Rename", "167-shortcut-rename");

    CDeleteConfirmDlg remove;
    Snap(remove, "Deletion Confirmation", "168-deletion-confirmation");

    CAboutDlg about;
    Snap(about, "About Vorlin", "100-about");
}

TEST(Screenshots, UnitSystemDialog)
{
    CUnitSystemDlg unitSystem;
    unitSystem.m_nSelection = 3;
    Snap(unitSystem, "Unit Systems", "156-unit-systems");
}

TEST(Screenshots, PropertyPageTemplates)
{
    fw::Dialog physical(IDD_PHYSICAL_CONSTANTS);
    Snap(physical, "Physical Constants", "136-physical-constants");
    fw::Dialog stress(IDD_STRESS_LIMITS);
    Snap(stress, "Stress Limits", "137-stress-limits");
}
