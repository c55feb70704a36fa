// The list's order: type names byte by byte, after a first filling and after
// fillings again with the same rows once some of them were renamed.
#include "database/Material.h"
#include "views/MatListModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> TypesInOrder(const CMatListModel& model)
{
    std::vector<std::string> types;
    for (int row = 0; row < model.Count(); ++row)
        types.push_back(model.MaterialAt(row)->GetType());
    return types;
}

std::vector<std::string> ByteOrder(const std::vector<std::unique_ptr<CMaterial>>& materials)
{
    std::vector<std::string> types;
    for (const auto& material : materials)
        types.push_back(material->GetType());
    std::sort(types.begin(), types.end(),
              [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    return types;
}

std::string RandomName(std::mt19937& random)
{
    // Letters of both cases, digits, blanks, a byte above 127, and a long shared prefix now and then.
    static const std::string alphabet = "aAbBzZ09 -\xC3\xA9";
    std::string name = random() % 4 == 0 ? "Steel grade " : "";
    const std::size_t length = 1 + random() % 7;
    while (name.size() < 19 && name.size() < length + 12)
        name += alphabet[random() % alphabet.size()];
    return name.substr(0, 19);
}

} // namespace

TEST(MatListModel, SortsByTypeNameByteByByte)
{
    const char* types[] = {"b", "Zeta", "a36", "A36", "A3", "", "\xC3\xA9t\xC3\xA9", "B"};
    std::vector<std::unique_ptr<CMaterial>> materials;
    std::vector<CMaterial*> rows;
    for (const char* type : types)
        rows.push_back(materials.emplace_back(std::make_unique<CMaterial>(type, "")).get());
    CMatListModel model;
    model.SetRows(rows, CMatListModel::Kind::Category);
    EXPECT_EQ(TypesInOrder(model),
              (std::vector<std::string>{"", "A3", "A36", "B", "Zeta", "a36", "b", "\xC3\xA9t\xC3\xA9"}));
}

TEST(MatListModel, StaysSortedWhenFilledAgainAfterRenames)
{
    std::mt19937 random(7);
    std::vector<std::unique_ptr<CMaterial>> materials;
    std::vector<CMaterial*> rows;
    for (int i = 0; i < 500; ++i)
        rows.push_back(materials.emplace_back(std::make_unique<CMaterial>(RandomName(random).c_str(), "")).get());
    CMatListModel model;
    model.SetRows(rows, CMatListModel::Kind::Category);
    ASSERT_EQ(TypesInOrder(model), ByteOrder(materials));

    // One, a few and many renamed rows, each time filled again with the same rows.
    for (int renamed : {1, 1, 3, 10, 200})
    {
        for (int i = 0; i < renamed; ++i)
            materials[random() % materials.size()]->SetType(RandomName(random).c_str());
        model.SetRows(rows, CMatListModel::Kind::Category);
        ASSERT_EQ(TypesInOrder(model), ByteOrder(materials)) << renamed << " renamed";
    }
    // The first row renamed to sort last, the last to sort first.
    model.MaterialAt(0)->SetType("\xFF");
    model.MaterialAt(model.Count() - 1)->SetType("");
    model.SetRows(rows, CMatListModel::Kind::Category);
    EXPECT_EQ(TypesInOrder(model), ByteOrder(materials));
}
