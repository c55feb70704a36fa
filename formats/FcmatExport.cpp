#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/Material.h"
#include "formats/CardFileNames.h"
#include "formats/CommandError.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "formats/FcmatProperties.h"
#include "formats/NameUuid.h"
#include "units/NumberText.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

// Material cards carry their own units, so the values are written from the
// storage system (pascal, kg/m^3, per kelvin) in the units the cards use.
// A value not set (0) is left out, and so is a model without values.

namespace
{
// The stored value's shortest digits in the card's unit, the decimal point
// moved rather than the value divided, so that the card reads back as the
// same double.
std::string Quantity(double dStored, const CFcmatProperty& property)
{
    return PlainDecimalText(dStored, property.nUnitPowerOfTen) + (*property.pszUnit ? " " : "") +
           property.pszUnit;
}

bool HasValues(const CFcmatModel& model, const CValues& stored)
{
    for (std::size_t n = 0; n < model.nProperties; ++n)
        if (stored[model.properties[n].nProperty] != 0.0)
            return true;
    return false;
}

std::string CardText(const CExportType& type, const CValues& stored)
{
    const auto entry = [](YAML::Emitter& card, const char* pszKey, const std::string& text) {
        card << YAML::Key << pszKey << YAML::Value << YAML::DoubleQuoted << text;
    };
    YAML::Emitter card;
    card << YAML::BeginDoc << YAML::Comment("Written by vorlin-tool export") << YAML::BeginMap;
    card << YAML::Key << "General" << YAML::Value << YAML::BeginMap;
    // The same material keeps its UUID from one export to the next.
    entry(card, "UUID",
          NameUuid(std::string(type.pFirstEntry->GetPath()) + type.pRecord->GetType()));
    entry(card, "Name", type.pRecord->GetType());
    entry(card, "Description", type.pFirstEntry->GetDescription());
    card << YAML::EndMap;
    bool bModels = false;
    for (const CFcmatModel& model : FCMAT_MODELS)
    {
        if (!HasValues(model, stored))
            continue;
        if (!bModels)
            card << YAML::Key << "Models" << YAML::Value << YAML::BeginMap;
        bModels = true;
        card << YAML::Key << model.pszName << YAML::Value << YAML::BeginMap;
        entry(card, "UUID", model.pszUuid);
        for (std::size_t n = 0; n < model.nProperties; ++n)
        {
            const CFcmatProperty& property = model.properties[n];
            const double dValue = stored[property.nProperty];
            if (dValue != 0.0)
                entry(card, property.pszKey, Quantity(dValue, property));
        }
        card << YAML::EndMap;
    }
    if (bModels)
        card << YAML::EndMap;
    card << YAML::EndMap;
    if (!card.good())
        throw CCommandError("the material card of \"" + std::string(type.pRecord->GetType()) +
                            "\" cannot be written: " + card.GetLastError());
    return std::string(card.c_str()) + "\n";
}

// The folder tree under the output folder mirrors the categories below
// the root; each folder names its cards and subfolders uniquely.
class CCardFolders
{
public:
    explicit CCardFolders(const std::filesystem::path& root) { m_folders[nullptr].path = root; }

    // A new card's file in the folder of its category, the folder made.
    std::filesystem::path CardFile(const CMaterial& entry)
    {
        CFolder& folder = FolderOf(entry.GetCategory());
        std::error_code error;
        std::filesystem::create_directories(folder.path, error);
        if (!std::filesystem::is_directory(folder.path, error))
            throw CCommandError(folder.path.string() + ": not a folder and cannot be made one");
        return folder.path / folder.names.Take(entry.GetType(), ".FCMat");
    }

private:
    struct CFolder
    {
        std::filesystem::path path;
        CCardFileNames names;
    };

    // The root category is the output folder itself.
    CFolder& FolderOf(const CMatCategory* pCategory)
    {
        if (pCategory == nullptr || pCategory->GetParent() == nullptr)
            return m_folders[nullptr];
        std::vector<const CMatCategory*> unmade;
        for (const CMatCategory* p = pCategory; p->GetParent() && !m_folders.contains(p);
             p = p->GetParent())
            unmade.push_back(p);
        for (auto it = unmade.rbegin(); it != unmade.rend(); ++it)
        {
            const CMatCategory* pParent = (*it)->GetParent();
            CFolder& parent = m_folders[pParent->GetParent() ? pParent : nullptr];
            const std::filesystem::path path = parent.path / parent.names.Take((*it)->GetName());
            m_folders[*it].path = path;
        }
        return m_folders[pCategory];
    }

    std::unordered_map<const CMatCategory*, CFolder> m_folders;
};
}  // namespace

std::size_t WriteFcmatExport(CExportSource& source, const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        throw CCommandError(folder.string() + ": not a folder and cannot be made one");
    CCardFolders folders(folder);
    std::size_t nCards = 0;
    for (const CExportType& type : source.TypesInTreeOrder())
    {
        const std::filesystem::path file = folders.CardFile(*type.pFirstEntry);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << CardText(type, source.ValuesOf(*type.pRecord));
        out.close();
        if (!out)
            throw CCommandError(file.string() + ": cannot be written");
        ++nCards;
    }
    return nCards;
}
