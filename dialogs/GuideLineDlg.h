#pragma once

#include "framework/Dialog.h"
#include "selection/MaterialIndex.h"

#include <string>

// "Guide Line": a material index for the property chart's guide line,
// chosen from the classic ones (a light, stiff or strong tie, beam or
// plate) or typed, and optionally its value. OK reads the index and the
// value and keeps the dialog open, naming what it did not understand,
// until both can be used. An empty index asks for no line.
class CGuideLineDlg : public fw::Dialog
{
public:
    explicit CGuideLineDlg(fw::Window* pParent = nullptr);

    std::string m_strIndex;  // as typed; empty for no line
    std::string m_strValue;  // empty: through the best material

    // Read on OK.
    bool HasIndex() const { return !m_strIndex.empty(); }
    const CMaterialIndex& Index() const { return m_index; }
    double Value() const { return m_dValue; }  // 0 without one

protected:
    bool OnInitDialog() override;
    void DoDataExchange(fw::DataExchange& dx) override;
    void OnOK() override;
    void OnSelChange(int id) override;

private:
    CMaterialIndex m_index;
    double m_dValue = 0.0;
};
