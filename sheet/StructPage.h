#pragma once

#include "framework/PropertyPage.h"

#include <string>

// "Physical Constants": modulus of elasticity, Poisson's ratio, mass density
// and coefficient of thermal expansion, each with the label of its unit.
class CStructPage : public fw::PropertyPage
{
public:
    CStructPage();

    std::string m_strModulusUnit;
    std::string m_strExpansionUnit;
    std::string m_strDensityUnit;
    std::string m_strPoissonUnit;
    float m_fExpansion = 0.0f;
    float m_fDensity = 0.0f;
    float m_fModulus = 0.0f;
    float m_fPoisson = 0.0f;

    // The text of each value's edit box as filled or as last confirmed, in
    // the order above (expansion, density, modulus, Poisson's ratio), so that
    // a value can be stored from what was typed rather than from its float.
    std::string m_strTyped[4];

protected:
    void DoDataExchange(fw::DataExchange& dx) override;
};
