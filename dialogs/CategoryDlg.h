#pragma once

#include "framework/Dialog.h"

#include <string>

// "Category": asks for the name of a new or renamed category.
class CCategoryDlg : public fw::Dialog
{
public:
    explicit CCategoryDlg(fw::Window* pParent = nullptr);

    std::string m_strName; // at most 19 characters

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
