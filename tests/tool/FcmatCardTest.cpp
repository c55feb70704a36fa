// Material cards both ways: the export read back by a loader that reads a
// card as the CAD program's 1.0 loader does, and cards written by hand in
// both card formats imported.

#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "formats/NameUuid.h"

#include "StoredValues.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::ordered_json;

// Anchored at the source tree instead of the working directory, so the reference cards are found
// wherever the test binary is started. The tree below it mirrors an export: a card's path relative
// to the output folder also finds its reference here.
const std::filesystem::path EXPECTED =
    std::filesystem::path(VORLIN_SOURCE_DIR) / "tests" / "tool" / "expected" / "fcmat";

// What the loader keeps of a card.
struct CLoadedCard
{
    // The card's own UUID, as opposed to the UUIDs inside models, which name the kind of model and
    // are the same in different cards.
    std::string strUuid;
    std::string strName;
    // Stays empty when the card has no Description; a missing one doesn't cause the card to be
    // dropped, and neither does a missing Name.
    std::string strDescription;
    // model name -> (model UUID, property -> text)
    std::map<std::string, std::pair<std::string, std::map<std::string, std::string>>> models;
};

// Reads a card as the CAD program's loader does: the General map and its
// UUID first (a card without one is dropped), then its name and
// description, then each model of Models with its UUID and properties,
// each property a text.
std::optional<CLoadedCard> LoadCard(const std::filesystem::path& file)
{
    // LoadFile throws on a file that can't be opened or isn't valid YAML, so such a card ends the
    // test with an exception. The empty optional is kept for YAML that parses but lacks General or
    // its UUID.
    const YAML::Node card = YAML::LoadFile(file.string());
    const YAML::Node general = card["General"];
    // The order matters: yaml-cpp throws when a scalar is indexed by key, so IsMap has to be
    // checked before UUID is looked up. Looking up a missing key on a const node adds nothing and
    // gives a node that tests as false.
    if (!general || !general.IsMap() || !general["UUID"])
        return std::nullopt;
    CLoadedCard loaded;
    loaded.strUuid = general["UUID"].as<std::string>();
    if (general["Name"])
        loaded.strName = general["Name"].as<std::string>();
    if (general["Description"])
        loaded.strDescription = general["Description"].as<std::string>();
    const YAML::Node models = card["Models"];
    // A card without Models is still a valid card and comes back with an empty map, which is what
    // the test for "peek" relies on.
    if (models)
    {
        for (const auto& model : models)
        {
            // operator[] creates the entry and the binding refers into it, so the two names below
            // fill the map in place. A model with no properties is therefore still listed under
            // its name.
            auto& [strModelUuid, properties] = loaded.models[model.first.as<std::string>()];
            // A model without a UUID makes as() throw, so it can't pass unnoticed as a model with
            // an empty one.
            strModelUuid = model.second["UUID"].as<std::string>();
            for (const auto& property : model.second)
            {
                const std::string strKey = property.first.as<std::string>();
                // The UUID is already held apart from the properties. Leaving it out here lets the
                // export test treat every remaining key as a quantity with a unit.
                if (strKey != "UUID")
                    properties[strKey] = property.second.as<std::string>();
            }
        }
    }
    return loaded;
}

// Every card below a folder, by its path relative to the folder.
std::map<std::string, CLoadedCard> LoadFolder(const std::filesystem::path& folder)
{
    // The map sorts by path, which makes the result independent of the unspecified order in which
    // the directory iterator yields files.
    std::map<std::string, CLoadedCard> cards;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        const std::optional<CLoadedCard> card = LoadCard(entry.path());
        // EXPECT, not ASSERT: the failure is recorded and the other cards are still loaded. ASSERT
        // also couldn't be used here, since it returns without a value.
        EXPECT_TRUE(card) << entry.path() << " has no General/UUID";
        if (card)
            cards.emplace(std::filesystem::relative(entry.path(), folder).string(), *card);
    }
    return cards;
}

bool IsNameUuid(const std::string& strUuid)
{
    // The 5 that opens the third group is the version (SHA-1 of a name) and the 8, 9, a or b that
    // opens the fourth is the RFC 4122 variant. Only lower case matches, and regex_match needs the
    // whole string, so braces or trailing text fail. The static is compiled once for all calls.
    static const std::regex FORM("[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_match(strUuid, FORM);
}

// A property text as the loader's quantity parser takes it: a number, and
// a unit of the property's kind after one space.
bool IsQuantity(const std::string& strText, const std::string& strUnit)
{
    // Set by stod to the count of characters it consumed. For "3600 MPa" that is 4, and the rest,
    // " MPa", must equal one space plus the unit; "3600MPa" or two spaces fail.
    std::size_t nUsed = 0;
    try
    {
        std::stod(strText, &nUsed);
    }
    catch (const std::exception&)
    {
        // Reached for text that doesn't start with a number and for a number outside the range of
        // double; stod throws a std::exception subclass for both.
        return false;
    }
    return strUnit.empty() ? nUsed == strText.size() : strText.substr(nUsed) == " " + strUnit;
}

// Doubles as the list of keys an exported card may use: the export test fails on a key that isn't
// here. A property newly added to the export needs its entry, with the unit spelled exactly as the
// card writes it.
const std::map<std::string, std::string> UNITS = {
    {"YoungsModulus", "MPa"},           {"PoissonRatio", ""},
    {"Density", "kg/m^3"},              {"YieldStrength", "MPa"},
    {"UltimateTensileStrength", "MPa"}, {"CompressiveStrength", "MPa"},
    {"ThermalExpansionCoefficient", "m/m/K"}};

std::string ReadText(const std::filesystem::path& path)
{
    // Binary mode keeps line endings as they are, so the comparison with the reference cards is
    // byte for byte. A file that can't be opened reads as an empty text and shows up as a mismatch
    // against a card with content.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FcmatCardTest : public ToolTestFolder
{
protected:
    // The name may contain folders, as in "cards/Metals/Steels/S275.FCMat"; they are created first
    // because ofstream doesn't create them. The stream is a temporary, so the file is flushed and
    // closed before the tool is run on it.
    void WriteText(const std::string& strName, const std::string& strText) const
    {
        const std::filesystem::path path = m_folder / strName;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << strText;
    }

    // Metals with S355 and an aluminium whose record is never written,
    // Metals\Steels with a second S355, Polymers with PEEK and "peek".
    std::string BuildLibrary()
    {
        // The base path is returned, not the database: the local object is destroyed on return,
        // and the tests reach the library only through the tool and this path.
        const std::string strBase = PathOf("small");
        CMatDatabase database(strBase.c_str(), "Material Category");
        EXPECT_TRUE(database.CreateFiles(strBase.c_str()));
        CMatCategory* pRoot = database.GetRoot();
        CMatCategory* pPolymers = database.AddCategory(pRoot, "Polymers");
        CMatCategory* pMetals = database.AddCategory(pRoot, "Metals");
        CMatCategory* pSteels = database.AddCategory(pMetals, "Steels");
        // Differs from the next material only in case, so their card files would collide on a file
        // system that ignores case. It is created first, yet the export test expects PEEK to get
        // the plain file name and this one the suffix _2.
        database.NewMaterial(pPolymers, "peek", "nothing set");
        CMaterial* pPeek = database.NewMaterial(pPolymers, "PEEK", "Unfilled PEEK");
        CMaterial* pSteel = database.NewMaterial(pMetals, "S355", "Structural steel");
        // The same type name in a second category gives S355 two entries. The export must still
        // write one card for it, and the round trip must bring back one entry.
        database.NewMaterial(pSteels, "S355", "S355 filed under steels");
        // Values are in SI units, stresses in Pa, while cards carry MPa: 210.0e9 becomes 210000
        // MPa. A 0.0 marks a value that isn't set and that the export leaves out.
        SetStoredValues(database, pSteel,
                        {{{ROW_ELASTIC_MODULUS, 210.0e9}, {ROW_THERMAL_EXPANSION, 1.2e-5},
                          {ROW_POISSON_RATIO, 0.3}, {ROW_TENSILE_YIELD, 355.0e6},
                          {ROW_COMPRESSIVE_YIELD, 0.0}, {ROW_TENSILE_ULTIMATE, 510.0e6},
                          {ROW_COMPRESSIVE_ULTIMATE, 0.0}, {ROW_MASS_DENSITY, 7850.0}}});
        // The zero thermal expansion is deliberate test data: it is the one value here that the
        // Thermal model could carry, so that model must be missing from the PEEK card as a whole.
        SetStoredValues(database, pPeek,
                        {{{ROW_ELASTIC_MODULUS, 3.6e9}, {ROW_THERMAL_EXPANSION, 0.0},
                          {ROW_POISSON_RATIO, 0.37}, {ROW_TENSILE_YIELD, 0.0},
                          {ROW_COMPRESSIVE_YIELD, 0.0}, {ROW_TENSILE_ULTIMATE, 70.0e6},
                          {ROW_COMPRESSIVE_ULTIMATE, 0.0}, {ROW_MASS_DENSITY, 1300.0}}});
        EXPECT_TRUE(database.Save());
        return strBase;
    }

};

TEST(NameUuid, IsVersionFiveOfSha1)
{
    // The DNS namespace of RFC 4122 and a name with a published UUID.
    const std::array<std::uint8_t, 16> DNS = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                              0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
    // A known answer pins the byte order of the namespace and the placing of version and variant
    // bits: the result has 5 at the start of its third group and 9 at the start of its fourth, the
    // form IsNameUuid accepts.
    EXPECT_EQ(NameUuidIn(DNS, "python.org"), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
    EXPECT_EQ(NameUuid("a"), NameUuid("a"));
    EXPECT_NE(NameUuid("a"), NameUuid("b"));
}

TEST_F(FcmatCardTest, TheLoaderReadsEveryExportedCard)
{
    const std::string strLibrary = BuildLibrary();
    const CToolRun run = Run({"export", strLibrary, "--format", "fcmat", "--output", PathOf("cards")});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    const std::map<std::string, CLoadedCard> cards = LoadFolder(PathOf("cards"));

    // One card a shared type, in the folder of its first entry; the
    // folders are the categories below the root.
    std::vector<std::string> files;
    for (const auto& [strFile, card] : cards)
        files.push_back(strFile);
    // S355 appears under Metals only, not under Metals/Steels as well. PEEK precedes peek_2
    // because the map compares bytes and capitals sort first.
    EXPECT_EQ(files, (std::vector<std::string>{"Metals/S355.FCMat", "Polymers/PEEK.FCMat",
                                               "Polymers/peek_2.FCMat"}));
    std::set<std::string> uuids;
    for (const auto& [strFile, card] : cards)
    {
        EXPECT_TRUE(IsNameUuid(card.strUuid)) << strFile << ": " << card.strUuid;
        uuids.insert(card.strUuid);
        for (const auto& [strModel, model] : card.models)
            for (const auto& [strKey, strText] : model.second)
            {
                // ASSERT has to stop the test here, since UNITS.at on an unknown key in the next
                // line would throw.
                ASSERT_TRUE(UNITS.contains(strKey)) << strFile << ": " << strKey;
                EXPECT_TRUE(IsQuantity(strText, UNITS.at(strKey))) << strFile << ": " << strText;
            }
        // Whole files are compared, so layout, key order and number format count too. An intended
        // change to the card writer means updating the reference cards with it.
        EXPECT_EQ(ReadText(m_folder / "cards" / strFile), ReadText(EXPECTED / strFile)) << strFile;
    }
    // The set drops duplicates, so equal sizes mean that no two cards share a UUID; PEEK and peek
    // must differ although only their case does.
    EXPECT_EQ(uuids.size(), cards.size());

    // Unset values are left out, and a model without any.
    const CLoadedCard& peek = cards.at("Polymers/PEEK.FCMat");
    EXPECT_EQ(peek.strName, "PEEK");
    EXPECT_FALSE(peek.models.contains("Thermal"));
    EXPECT_FALSE(peek.models.at("LinearElastic").second.contains("YieldStrength"));
    EXPECT_EQ(peek.models.at("LinearElastic").second.at("YoungsModulus"), "3600 MPa");
    EXPECT_TRUE(cards.at("Polymers/peek_2.FCMat").models.empty());

    // The same material keeps its UUID in the next export.
    ASSERT_EQ(Run({"export", strLibrary, "--format", "fcmat", "--output", PathOf("again")}).nExit, 0);
    // The second export is a separate run into another folder, so a UUID drawn anew on each run,
    // or one that depended on the output path, would fail here.
    EXPECT_EQ(LoadFolder(PathOf("again")).at("Metals/S355.FCMat").strUuid,
              cards.at("Metals/S355.FCMat").strUuid);
}

TEST_F(FcmatCardTest, FileNamesKeepLettersAndReplaceOnlyWhatFileSystemsForbid)
{
    const std::string strBase = PathOf("names");
    {
        CMatDatabase database(strBase.c_str(), "Material Category");
        ASSERT_TRUE(database.CreateFiles(strBase.c_str()));
        CMatCategory* pCategory = database.AddCategory(database.GetRoot(), "Stähle: rostfrei");
        for (const char* pszType : {"Stahl \xc3\xa4 1.4301", "50% Glas", "a/b\\c*d?", "CON", "end. "})
            database.NewMaterial(pCategory, pszType, "");
        ASSERT_TRUE(database.Save());
    }
    ASSERT_EQ(Run({"export", strBase, "--format", "fcmat", "--output", PathOf("cards")}).nExit, 0);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PathOf("cards")))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), PathOf("cards")).string());
    EXPECT_EQ(files, (std::set<std::string>{"Stähle_ rostfrei/Stahl ä 1.4301.FCMat",
                                            "Stähle_ rostfrei/50% Glas.FCMat",
                                            "Stähle_ rostfrei/a_b_c_d_.FCMat",
                                            "Stähle_ rostfrei/_CON.FCMat",
                                            "Stähle_ rostfrei/end.FCMat"}));
}

// ------------------------------------------------------------------ import

const char YAML_CARD[] = R"card(---
General:
  UUID: "5f546608-fcbb-40db-98d7-d8e104eb33ce"
  Name: "S275"
  Description: "Structural steel, written by hand"
Models:
  LinearElastic:
    UUID: "7b561d1d-fb9b-44f6-9da9-56a4f74d7536"
    YoungsModulus: "210 GPa"
    PoissonRatio: "0,3"
    Density: "7.85 g/cm^3"
    ShearModulus: "81 GPa"
    YieldStrength: "275 MPa"
    CompressiveStrength: "430 MPa"
  Thermal:
    UUID: "9959d007-a970-4ea7-bae4-3eb1b8b883c7"
    ThermalExpansionCoefficient: "12 µm/m/K"
    ThermalConductivity: "50 W/m/K"
AppearanceModels:
  BasicRendering:
    UUID: "f006c7e4-35b7-43d5-bbf9-c5d572309e6e"
    DiffuseColor: "(0.3, 0.3, 0.3, 1.0)"
)card";

// Has no UUID, so import must do without the one LoadCard insists on. The expansion is given per
// K, which is the same quantity as m/m/K.
const char INI_CARD[] = R"(; an older card
[General]
Name = AlMg3
Description = Aluminium, the older card form
[Mechanical]
YoungsModulus = 70000 MPa
UltimateTensileStrength = 230 MPa
[Thermal]
ThermalExpansionCoefficient = 2.3e-5 1/K
ThermalConductivity = 130 W/m/K
)";

TEST_F(FcmatCardTest, HandWrittenCardsOfBothFormsImport)
{
    // Folders below the imported one become categories: this card must land in Metals\Steels and
    // the next in Metals. The text file must be passed over, which the count of 2 added confirms.
    WriteText("cards/Metals/Steels/S275.FCMat", YAML_CARD);
    WriteText("cards/Metals/AlMg3.FCMat", INI_CARD);
    WriteText("cards/Metals/readme.txt", "not a card");
    const std::string strLibrary = PathOf("lib");
    ASSERT_EQ(Run({"new", strLibrary}).nExit, 0);
    const CToolRun run = Run({"import", strLibrary, PathOf("cards")});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    // The number in brackets counts cards: ThermalConductivity is in both, ShearModulus and
    // DiffuseColor only in the YAML one. Properties without a place are reported, but the exit
    // code stays 0.
    EXPECT_NE(run.strOut.find("note: not imported, the library has no place for them: "
                              "DiffuseColor (1) ShearModulus (1) ThermalConductivity (2)"),
              std::string::npos)
        << run.strOut;
    EXPECT_NE(run.strOut.find("2 added"), std::string::npos) << run.strOut;

    const Json steel = Json::parse(Run({"show", strLibrary, "S275", "--json"}).strOut);
    EXPECT_EQ(steel["members"][0], "~\\Material Category\\Metals\\Steels\\");
    EXPECT_DOUBLE_EQ(steel["values"]["elastic_modulus"].get<double>(), 210.0e9);
    // Written "0,3" in the card, so the decimal comma must be read as a point.
    EXPECT_DOUBLE_EQ(steel["values"]["poisson_ratio"].get<double>(), 0.3);
    // 7.85 g/cm^3 times 1000 gives 7850 kg/m^3.
    EXPECT_DOUBLE_EQ(steel["values"]["mass_density"].get<double>(), 7850.0);
    EXPECT_DOUBLE_EQ(steel["values"]["thermal_expansion"].get<double>(), 12.0e-6);
    EXPECT_DOUBLE_EQ(steel["values"]["tensile_yield"].get<double>(), 275.0e6);
    // CompressiveStrength fills the ultimate value. The card has no key for compressive yield, so
    // that must stay 0.0 and not take over the 430 MPa or the tensile yield.
    EXPECT_DOUBLE_EQ(steel["values"]["compressive_ultimate"].get<double>(), 430.0e6);
    EXPECT_EQ(steel["values"]["compressive_yield"], 0.0);

    const Json aluminium = Json::parse(Run({"show", strLibrary, "AlMg3", "--json"}).strOut);
    EXPECT_EQ(aluminium["members"][0], "~\\Material Category\\Metals\\");
    EXPECT_DOUBLE_EQ(aluminium["values"]["elastic_modulus"].get<double>(), 70.0e9);
    EXPECT_DOUBLE_EQ(aluminium["values"]["tensile_ultimate"].get<double>(), 230.0e6);
    EXPECT_DOUBLE_EQ(aluminium["values"]["thermal_expansion"].get<double>(), 2.3e-5);
}

TEST_F(FcmatCardTest, ExportedCardsImportWithTheirValues)
{
    const std::string strLibrary = BuildLibrary();
    ASSERT_EQ(Run({"export", strLibrary, "--format", "fcmat", "--output", PathOf("cards")}).nExit, 0);
    const std::string strCopy = PathOf("copy");
    ASSERT_EQ(Run({"new", strCopy}).nExit, 0);
    const CToolRun run = Run({"import", strCopy, PathOf("cards")});
    ASSERT_EQ(run.nExit, 0) << run.strErr;
    for (const char* pszType : {"S355", "PEEK", "peek"})
    {
        const Json before = Json::parse(Run({"show", strLibrary, pszType, "--json"}).strOut);
        const Json after = Json::parse(Run({"show", strCopy, pszType, "--json"}).strOut);
        // The whole values object is compared, so values the export left out must come back as the
        // same zeros they were, and "peek", whose card has no models, must keep its values too.
        EXPECT_EQ(after["values"], before["values"]) << pszType;
        // One card a type: the copy has the entry of the card's folder.
        ASSERT_EQ(after["members"].size(), 1u) << pszType;
        // S355 has two members in the source library and one in the copy, so the lists can't be
        // compared directly; the one that is left must be among the originals.
        EXPECT_NE(std::find(before["members"].begin(), before["members"].end(), after["members"][0]),
                  before["members"].end())
            << pszType;
    }
}

// Two of the CAD program's own cards as it writes them (values as in its
// Copper Generic and Invar Generic; the micro sign in YAML's escape), and
// one in the older form.
const char COPPER_CARD[] = R"(---
# File created by ConvertFCMat.py
General:
  UUID: "6c03899d-496e-4c60-a41b-3d66f2337fb9"
  Name: "Copper Generic"
Models:
  Father:
    UUID: '9cdda8b6-b606-4778-8f13-3934d8668e67'
    Father: "Metal"
  LinearElastic:
    UUID: '7b561d1d-fb9b-44f6-9da9-56a4f74d7536'
    Density: "8960 kg/m^3"
    PoissonRatio: "0.343"
    ShearModulus: "46.0 GPa"
    UltimateTensileStrength: "210 MPa"
    YieldStrength: "33.3 MPa"
    YoungsModulus: "119 GPa"
  Thermal:
    UUID: '9959d007-a970-4ea7-bae4-3eb1b8b883c7'
    SpecificHeat: "385.0 J/kg/K"
    ThermalConductivity: "398.0 W/m/K"
    ThermalExpansionCoefficient: "16.5 \u00b5m/m/K"
)";

const char INVAR_CARD[] = R"(---
General:
  UUID: "27745e16-2a10-4c8e-bd22-59971806909c"
  Name: "Invar Generic"
Models:
  LinearElastic:
    UUID: '7b561d1d-fb9b-44f6-9da9-56a4f74d7536'
    Density: "8150 kg/m^3"
    PoissonRatio: "0.29"
    UltimateTensileStrength: "600 MPa"
    YoungsModulus: "140.0 GPa"
  Thermal:
    UUID: '9959d007-a970-4ea7-bae4-3eb1b8b883c7'
    ThermalExpansionCoefficient: "1.25 \u00b5m/m/K"
)";

// Covers the ASCII spelling um for the micro unit and a strength given in GPa: 0.4301 GPa must
// become 430.1e6 Pa.
const char OLD_FORM_CARD[] = R"(; CuZn39Pb3
[General]
Name = CuZn39Pb3
[Mechanical]
YoungsModulus = 96.5 GPa
YieldStrength = 64.6 MPa
UltimateTensileStrength = 0.4301 GPa
[Thermal]
ThermalExpansionCoefficient = 20.9 um/m/K
)";

TEST_F(FcmatCardTest, CardsAsTheCadProgramWritesThemReadAsTheNearestDoubles)
{
    WriteText("cards/Metal/Copper-Generic.FCMat", COPPER_CARD);
    WriteText("cards/Metal/Invar-Generic.FCMat", INVAR_CARD);
    WriteText("cards/Metal/CuZn39Pb3.FCMat", OLD_FORM_CARD);
    const std::string strLibrary = PathOf("lib");
    ASSERT_EQ(Run({"new", strLibrary}).nExit, 0);
    const CToolRun imported = Run({"import", strLibrary, PathOf("cards")});
    ASSERT_EQ(imported.nExit, 0) << imported.strErr;
    // Multiplied by a rounded factor, 33.3 MPa, 16.5 µm/m/K, 1.25 µm/m/K and
    // 64.6 MPa came out a bit off: 33299999.999999996, 1.6499999999999998e-05,
    // 1.2499999999999999e-06, 64599999.99999999.
    const std::map<std::string, std::map<std::string, double>> expected = {
        {"Copper Generic",
         {{"elastic_modulus", 119e9}, {"poisson_ratio", 0.343}, {"mass_density", 8960.0},
          {"tensile_yield", 33.3e6}, {"tensile_ultimate", 210e6}, {"thermal_expansion", 1.65e-05}}},
        {"Invar Generic",
         {{"elastic_modulus", 140e9}, {"poisson_ratio", 0.29}, {"mass_density", 8150.0},
          {"tensile_ultimate", 600e6}, {"thermal_expansion", 1.25e-06}}},
        {"CuZn39Pb3",
         {{"elastic_modulus", 96.5e9}, {"tensile_yield", 64.6e6}, {"tensile_ultimate", 430.1e6},
          {"thermal_expansion", 2.09e-05}}},
    };
    // Compares with EXPECT_EQ because EXPECT_DOUBLE_EQ allows 4 units in the last place and would
    // accept 33299999.999999996 for 33.3e6. Only keys listed in expected are checked, and each
    // must exist in the tool's output, since indexing a const Json with a missing key is
    // undefined.
    const auto expectValues = [&](const std::string& strLib) {
        for (const auto& [strType, values] : expected)
        {
            const Json shown = Json::parse(Run({"show", strLib, strType, "--json"}).strOut);
            for (const auto& [strKey, dValue] : values)
                EXPECT_EQ(shown["values"][strKey].get<double>(), dValue) << strType << " " << strKey;
        }
    };
    expectValues(strLibrary);

    // The cards written back carry the same decimals, and read back as the
    // same doubles.
    ASSERT_EQ(Run({"export", strLibrary, "--format", "fcmat", "--output", PathOf("out")}).nExit, 0);
    // The exported file takes its name from the material, "Copper Generic", not from the imported
    // file, which had a hyphen.
    const CLoadedCard copper = *LoadCard(PathOf("out/Metal/Copper Generic.FCMat"));
    const auto& linear = copper.models.at("LinearElastic").second;
    EXPECT_EQ(linear.at("YieldStrength"), "33.3 MPa");
    EXPECT_EQ(linear.at("YoungsModulus"), "119000 MPa");
    // The small number is written out without an exponent: 16.5 µm/m/K is stored as 1.65e-05 and
    // exported as 0.0000165.
    EXPECT_EQ(copper.models.at("Thermal").second.at("ThermalExpansionCoefficient"), "0.0000165 m/m/K");
    const CLoadedCard brass = *LoadCard(PathOf("out/Metal/CuZn39Pb3.FCMat"));
    EXPECT_EQ(brass.models.at("LinearElastic").second.at("UltimateTensileStrength"), "430.1 MPa");
    const std::string strCopy = PathOf("copy");
    ASSERT_EQ(Run({"new", strCopy}).nExit, 0);
    ASSERT_EQ(Run({"import", strCopy, PathOf("out")}).nExit, 0);
    expectValues(strCopy);
}

TEST_F(FcmatCardTest, BadCardsAreRefusedWithFileAndKeyUnlessFitted)
{
    const std::string strLong = "A name of twenty-five byte";
    // 26 bytes long, so " one" and " two" bring the names to 30. They differ only after byte 26,
    // far beyond the 19 that fit, so cutting alone would make them equal.
    WriteText("cards/bad.FCMat", "General:\n  UUID: \"x\"\n  Name: \"Bad\"\nModels:\n  LinearElastic:\n"
                                 "    YoungsModulus: \"210 furlongs\"\n    Density: \"7 MPa\"\n");
    WriteText("cards/long1.FCMat", "General:\n  Name: \"" + strLong + " one\"\n  Description: \"" +
                                       std::string(90, 'd') + "\"\n");
    WriteText("cards/long2.FCMat", "General:\n  Name: \"" + strLong + " two\"\n");
    const std::string strLibrary = PathOf("lib");
    ASSERT_EQ(Run({"new", strLibrary}).nExit, 0);
    // One run must report the errors of all three cards, both bad properties of the first
    // included, so import can't stop at the first problem. A unit nobody knows and a known unit of
    // the wrong kind, MPa for a density, have different messages.
    const CToolRun refused = Run({"import", strLibrary, PathOf("cards")});
    EXPECT_EQ(refused.nExit, 2);
    for (const std::string& strError :
         {PathOf("cards/bad.FCMat") + ": YoungsModulus: unknown unit \"furlongs\"",
          PathOf("cards/bad.FCMat") + ": Density: \"MPa\" in \"7 MPa\" is not a unit of this property",
          PathOf("cards/long1.FCMat") + ": Name \"" + strLong + " one\" has 30 bytes; at most 19 fit",
          PathOf("cards/long2.FCMat") + ": Name \"" + strLong + " two\" has 30 bytes"})
        EXPECT_NE(refused.strErr.find(strError), std::string::npos) << strError << " not in\n" << refused.strErr;

    // With the unreadable quantities gone, the texts that are too long are what is left for --fit
    // to settle.
    std::filesystem::remove(PathOf("cards/bad.FCMat"));
    const CToolRun fitted = Run({"import", strLibrary, PathOf("cards"), "--fit"});
    ASSERT_EQ(fitted.nExit, 0) << fitted.strErr;
    EXPECT_NE(fitted.strOut.find(": Name \"" + strLong + " one\" cut to \"A name of twenty-fi\""),
              std::string::npos)
        << fitted.strOut;
    // The first 19 bytes are already taken by the other card, so this name gives up two more for
    // the suffix: 17 bytes plus "~2" is again 19.
    EXPECT_NE(fitted.strOut.find(": Name \"" + strLong + " two\" cut to \"A name of twenty-~2\""),
              std::string::npos)
        << fitted.strOut;
    EXPECT_NE(fitted.strOut.find(": Description \"" + std::string(90, 'd') + "\" cut to"),
              std::string::npos);
    // Finding the material under its shortened name shows that the cut name was stored and not
    // merely reported.
    EXPECT_EQ(Run({"show", strLibrary, "A name of twenty-~2"}).nExit, 0);
}
}  // namespace
