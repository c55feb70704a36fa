#pragma once

#include "framework/PropertyPage.h"

#include <string>

// "Stress Limits": tensile and compressive yield and ultimate strengths,
// each with the label of its unit.
class CFatiguePage : public fw::PropertyPage
{
public:
    CFatiguePage();

    std::string m_strCompUltUnit;
    std::string m_strTensUltUnit;
    std::string m_strCompYieldUnit;
    std::string m_strTensYieldUnit;
    float m_fCompUlt = 0.0f;
    float m_fTensUlt = 0.0f;
    float m_fCompYield = 0.0f;
    float m_fTensYield = 0.0f;

    // The text of each value's edit box as filled or as last confirmed, in
    // the order above (compressive ultimate, tensile ultimate, compressive
    // yield, tensile yield).
    std::string m_strTyped[4];

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
