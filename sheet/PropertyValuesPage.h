#pragma once

#include "framework/PropertyPage.h"

#include <array>
#include <string>

// A page of the material property sheet: four property values, each in an
// edit box with the label of its unit beside it. The pages differ only in
// their table: the template, and for each value its controls and the
// property it shows.
class CPropertyValuesPage : public fw::PropertyPage
{
public:
    static constexpr int VALUE_COUNT = 4;
    // The quantity of a value that is shown as stored, with a blank unit label.
    static constexpr int UNCONVERTED = -1;

    struct Value
    {
        int nEditId;
        int nUnitId;
        int nRow;  // the property's row in the data block
        int nSlot; // the quantity it is converted in, or UNCONVERTED
    };

    struct Table
    {
        int nIDTemplate;
        // In the order the values are exchanged.
        std::array<Value, VALUE_COUNT> values;
        // The order the unit labels are exchanged in, as indices into values.
        std::array<int, VALUE_COUNT> unitOrder;
    };

    explicit CPropertyValuesPage(const Table& table);

    const Table& GetTable() const { return m_table; }

    // For each value of the table, in its order: the label of its unit, the
    // value shown, and the text of its edit box as filled or as last
    // confirmed, so that a value can be stored from what was typed rather
    // than from its float.
    std::string m_strUnit[VALUE_COUNT];
    float m_fValue[VALUE_COUNT] = {};
    std::string m_strTyped[VALUE_COUNT];

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    void ExchangeValue(fw::DataExchange& dx, int nValue);

    Table m_table;
};
