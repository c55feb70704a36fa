#pragma once

#include <string>

namespace fw
{
class DataExchange;
}

// The four values of a property page: exchanged as floats, except that on
// saving a text left as it was is not read again, so that a stored value no
// float holds ("inf", "nan") cannot keep the page from closing. typed holds
// each edit box's text as filled or as last confirmed.
void ExchangePageValues(fw::DataExchange& dx, const int (&ids)[4], float* const (&values)[4],
                        std::string (&typed)[4]);
