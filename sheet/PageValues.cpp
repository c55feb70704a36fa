/*
 * Moves four floats between a property page and its edit boxes, parsing a box on saving only when
 * its text differs from the remembered one.
 */
#include "sheet/PageValues.h"

#include "framework/DataExchange.h"

void ExchangePageValues(fw::DataExchange& dx, const int (&ids)[4], float* const (&values)[4],
                        std::string (&typed)[4])
{
    for (int i = 0; i < 4; ++i)
    {
        if (!dx.IsSaving())
        {
            dx.Float(ids[i], *values[i]);
            continue;
        }
        std::string text;
        dx.Text(ids[i], text);
        if (dx.Failed() || text == typed[i])
            continue;
        // A rejected text is not remembered, so it is parsed again next time.
        dx.Float(ids[i], *values[i]);
        if (!dx.Failed())
            typed[i] = text;
    }
}
