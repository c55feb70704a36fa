#pragma once

#include "framework/Dialog.h"
#include "res/ResourceIds.h"

#include <string>

// "Confirmation of Data Sharing": Yes makes the material a shortcut to the
// data of the type of the same name.
// Asked about several copies of one paste, it also offers "Yes to All"
// and "No to All" (dialog 40002), which end it with their results.
class CDataShareDlg : public fw::Dialog
{
public:
    static constexpr int RESULT_YES_TO_ALL = IDC_YES_TO_ALL;
    static constexpr int RESULT_NO_TO_ALL = IDC_NO_TO_ALL;

    explicit CDataShareDlg(fw::Window* pParent = nullptr, bool bOneOfMany = false);

    std::string m_strType; // shown, not edited

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
    void OnClicked(int id) override;
};
