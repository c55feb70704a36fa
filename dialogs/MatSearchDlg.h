#pragma once

#include "framework/Dialog.h"

#include <string>

// "Material Search": asks for the type name to search for.
class CMatSearchDlg : public fw::Dialog
{
public:
    explicit CMatSearchDlg(fw::Window* pParent = nullptr);

    std::string m_strName; // at most 19 characters

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
