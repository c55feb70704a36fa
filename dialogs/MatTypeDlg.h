#pragma once

#include "framework/Dialog.h"

#include <string>

// "Material Type": asks for a material's type name and description.
class CMatTypeDlg : public fw::Dialog
{
public:
    explicit CMatTypeDlg(fw::Window* pParent = nullptr);

    std::string m_strDescription; // at most 80 characters
    std::string m_strType;        // at most 19 characters

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
