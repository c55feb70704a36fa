/*
 * Turns a folder tree of material cards into one CImportFile. CFolderReader gathers and sorts the
 * card files, then takes each through ReadWhole, one of the two card readers, the name fitting and
 * the conversion of its quantities. Both card readers yield the same CCardText, so the later steps
 * do not depend on the card's form. What is wrong with a single card goes to the shared
 * CImportErrors and the next card is read; a tree that cannot be listed ends the read with an
 * exception. The caller has to look at the errors before it uses the result.
 */
#include "formats/FcmatImport.h"

#include "database/DataFormat.h"
#include "formats/CommandError.h"
#include "formats/FcmatProperties.h"
#include "formats/ImportErrors.h"
#include "formats/ImportSupport.h"
#include "formats/QuantityText.h"
#include "formats/MessageText.h"
#include "units/Utf8Text.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

namespace
{
// In lower case because Read compares it with the lowered extension, so "Steel.FCMat" and
// "steel.fcmat" both match.
constexpr char CARD_EXTENSION[] = ".fcmat";

// What a card says, in either of its forms: its texts by key.
struct CCardText
{
    std::string strName;
    std::string strDescription;
    std::vector<std::pair<std::string, std::string>> properties;  // key, "number unit"
};

std::string Lower(std::string text)
{
    // tolower is undefined for negative values, which a plain char above 127 can have; hence the
    // step through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text)
{
    // The carriage return counts as blank because getline leaves it at the end of a line that ends
    // in CR LF.
    const std::size_t nFirst = text.find_first_not_of(" \t\r");
    if (nFirst == std::string::npos)
        return "";
    return text.substr(nFirst, text.find_last_not_of(" \t\r") - nFirst + 1);
}

std::string ScalarText(const YAML::Node& node)
{
    // A missing key, a map or a list gives an empty text, not an exception; the node itself is
    // tested first because asking a missing one for its type throws.
    return node && node.IsScalar() ? node.Scalar() : std::string();
}

// The YAML card: General (Name, Description), and the properties of each
// model in Models; AppearanceModels hold no values of the library.
CCardText ReadYamlCard(const std::string& strText)
{
    // Throws a YAML::Exception on malformed text, which ReadCard turns into an error of this card.
    const YAML::Node card = YAML::Load(strText);
    CCardText text;
    if (!card.IsMap())
        throw CCommandError("not a material card (no General section)");
    const YAML::Node general = card["General"];
    if (!general || !general.IsMap())
        throw CCommandError("not a material card (no General section)");
    text.strName = ScalarText(general["Name"]);
    text.strDescription = ScalarText(general["Description"]);
    for (const char* pszModels : {"Models", "AppearanceModels"})
    {
        const YAML::Node models = card[pszModels];
        if (!models || !models.IsMap())
            continue;
        for (const auto& model : models)
        {
            if (!model.second.IsMap())
                continue;
            for (const auto& property : model.second)
            {
                const std::string strKey = ScalarText(property.first);
                // The UUID names the model and is no property; kept, it would be counted among the
                // keys without a place.
                if (strKey != "UUID")
                    text.properties.emplace_back(strKey, ScalarText(property.second));
            }
        }
    }
    return text;
}

// The older card: "[Section]" lines and "Key = value" lines, comments
// after ';' or '#'; Name and Description in [General] (or before any
// section), every other key a property.
CCardText ReadIniCard(const std::string& strText)
{
    CCardText text;
    std::istringstream lines(strText);
    std::string strLine;
    std::string strSection;
    while (std::getline(lines, strLine))
    {
        strLine = Trimmed(strLine);
        if (strLine.empty() || strLine.front() == ';' || strLine.front() == '#')
            continue;
        // One character cannot be both brackets, so the line has at least two here and size() - 2
        // does not wrap below zero.
        if (strLine.front() == '[' && strLine.back() == ']')
        {
            strSection = Trimmed(strLine.substr(1, strLine.size() - 2));
            continue;
        }
        // The first '=' splits the line, so "Name = A=B" gives the value "A=B".
        const std::size_t nEquals = strLine.find('=');
        if (nEquals == std::string::npos)
            continue;
        const std::string strKey = Trimmed(strLine.substr(0, nEquals));
        const std::string strValue = Trimmed(strLine.substr(nEquals + 1));
        // In the general part, a key other than these two is kept only if it is a known property;
        // the rest is dropped without a note. In other sections every key is kept, and ReadValues
        // later counts the unknown ones.
        const bool bGeneral = strSection.empty() || strSection == "General";
        if (bGeneral && strKey == "Name")
            text.strName = strValue;
        else if (bGeneral && strKey == "Description")
            text.strDescription = strValue;
        else if (!bGeneral || FindFcmatProperty(strKey) != nullptr)
            text.properties.emplace_back(strKey, strValue);
    }
    return text;
}

// The first line that is neither blank nor a comment decides: "[General]" makes it an INI card,
// "---" or "General:" does not. A text without such a line goes to the YAML reader, which refuses
// it because it is no map.
bool IsIniCard(const std::string& strText)
{
    std::istringstream lines(strText);
    std::string strLine;
    while (std::getline(lines, strLine))
    {
        strLine = Trimmed(strLine);
        if (strLine.empty() || strLine.front() == ';' || strLine.front() == '#')
            continue;
        return strLine.front() == '[';
    }
    return false;
}

std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CCommandError("cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::string strText = text.str();
    // The byte order mark would otherwise stand before the first '[' and hide an INI card from
    // IsIniCard.
    if (strText.starts_with("\xEF\xBB\xBF"))
        strText.erase(0, 3);
    if (const auto nBad = FirstInvalidUtf8(strText))
        throw CCommandError("byte " + std::to_string(*nBad) + " is not UTF-8");
    return strText;
}

// Names that must stay apart: those taken, and what each long one was cut to.
struct CNameScope
{
    std::set<std::string> taken;
    // Maps the full text to its cut, so that a long name met again gets the same short one.
    std::map<std::string, std::string> cutOf;
};

// Texts too long for the library: refused, or with --fit cut between
// characters (names kept unique within their scope), each cut noted.
class CFitting
{
public:
    CFitting(bool bFit, std::vector<std::string>& notes) : m_bFit(bFit), m_notes(notes) {}

    std::string Fit(const std::string& strWhere, const char* pszField, const std::string& strText,
                    std::size_t nMaxBytes, CNameScope* pScope)
    {
        if (strText.size() <= nMaxBytes)
        {
            // Recorded so that a name cut later does not end up the same as this one.
            if (pScope)
                pScope->taken.insert(strText);
            return strText;
        }
        if (!m_bFit)
            RefuseImport(strWhere, std::string(pszField) + " \"" + CutForMessage(strText) + "\" has " +
                                       std::to_string(strText.size()) + " bytes; at most " +
                                       std::to_string(nMaxBytes) + " fit (--fit cuts it)");
        // Returns before the note below, so each long name is noted once per scope.
        if (pScope && pScope->cutOf.contains(strText))
            return pScope->cutOf[strText];
        std::string cut = CutUtf8(strText, nMaxBytes);
        // The suffix counts towards the limit. With a limit of 8, "Aluminium-A" becomes
        // "Aluminiu"; "Aluminium-B" would be cut to the same, so it is cut to 6 bytes and becomes
        // "Alumin~2".
        for (int n = 2; pScope && pScope->taken.contains(cut); ++n)
        {
            const std::string suffix = "~" + std::to_string(n);
            cut = CutUtf8(strText, nMaxBytes - suffix.size()) + suffix;
        }
        if (pScope)
        {
            pScope->taken.insert(cut);
            pScope->cutOf[strText] = cut;
        }
        m_notes.push_back(strWhere + ": " + pszField + " \"" + strText + "\" cut to \"" + cut + "\"");
        return cut;
    }

private:
    bool m_bFit;
    std::vector<std::string>& m_notes;
};

class CFolderReader
{
public:
    // Keeps references to options and errors, so both must outlive the reader.
    CFolderReader(const std::filesystem::path& top, const CImportOptions& options,
                  CImportErrors& errors)
        : m_top(top), m_options(options), m_errors(errors), m_fitting(options.bFit, m_file.notes)
    {
    }

    // Moves the result out of m_file at the end, so a reader is good for one call.
    CImportFile Read()
    {
        std::vector<std::filesystem::path> cards;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(m_top, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file() && Lower(it->path().extension().string()) == CARD_EXTENSION)
                cards.push_back(it->path());
        if (error)
            throw CCommandError(m_top.string() + ": cannot be read: " + error.message());
        // The same order on every system: by path.
        std::sort(cards.begin(), cards.end());
        // The order also decides which of two names with the same cut stays plain and which gets
        // "~2".
        for (const std::filesystem::path& card : cards)
            ReadCard(card);
        // Has to wait for the last card, since the counts run over all of them, and must come
        // before m_file is moved away.
        NoteUnplaced();
        return std::move(m_file);
    }

private:
    // The material is added only as the last step, so a card that throws on the way leaves none
    // behind, though its folder's path may already be in m_file.paths.
    void ReadCard(const std::filesystem::path& card)
    {
        const std::string strWhere = card.string();
        try
        {
            const std::string strText = ReadWhole(card);
            const CCardText text = IsIniCard(strText) ? ReadIniCard(strText) : ReadYamlCard(strText);
            CImportMaterial material;
            material.strWhere = strWhere;
            material.nPath = PathOf(card.parent_path(), strWhere);
            // A card without a name takes that of its file. Descriptions, unlike names, may
            // coincide, so the next call passes no scope.
            material.strType =
                m_fitting.Fit(strWhere, "Name",
                              text.strName.empty() ? card.stem().string() : text.strName,
                              DataFormat::MAX_NAME_LENGTH, &m_typeNames);
            material.strDescription = m_fitting.Fit(strWhere, "Description", text.strDescription,
                                                    DataFormat::MAX_DESCRIPTION_LENGTH, nullptr);
            ReadValues(strWhere, text, material.values);
            m_file.materials.push_back(std::move(material));
        }
        catch (const YAML::Exception& error)
        {
            m_errors.Add(0, strWhere + ": not a YAML material card: " + error.what());
        }
        catch (const CCommandError& error)
        {
            const std::string strMessage = error.what();
            m_errors.Add(0, strMessage.starts_with(strWhere) ? strMessage : strWhere + ": " + strMessage);
        }
    }

    void ReadValues(const std::string& strWhere, const CCardText& text, CValues& values)
    {
        // A bad quantity is recorded and the loop goes on, so one run reports all of a card's bad
        // values. If a key occurs twice, the later value stands.
        for (const auto& [strKey, strValue] : text.properties)
        {
            const CFcmatProperty* pProperty = FindFcmatProperty(strKey);
            if (pProperty == nullptr)
            {
                ++m_unplaced[strKey];
                continue;
            }
            std::string strReason;
            double dValue = 0.0;
            if (!ReadQuantityText(strValue, PROPERTIES[pProperty->nProperty].nSlot, dValue, strReason))
                m_errors.Add(0, strWhere + ": " + strKey + ": " + strReason);
            values[pProperty->nProperty] = dValue;
        }
    }

    // The category path of a folder: the root, then each folder below the top.
    std::size_t PathOf(const std::filesystem::path& folder, const std::string& strWhere)
    {
        // Cards of one folder must share one index, because CheckConsistency recognizes a category
        // by its index.
        const auto found = m_pathIndex.find(folder.string());
        if (found != m_pathIndex.end())
            return found->second;
        std::vector<std::string> path = {m_options.strRootName};
        // For the top folder itself relative gives ".", which is skipped and leaves the root
        // alone. With "cards" as the top, "cards/metal/steel" gives the root, "metal" and "steel".
        for (const auto& part : std::filesystem::relative(folder, m_top))
            if (part != ".")
            {
                const std::string strName = part.string();
                // The scope is looked up by the path built so far, that is by the parent. A long
                // parent folder reached again through another subfolder finds its earlier cut
                // there, so both subfolders stay under one category.
                path.push_back(m_fitting.Fit(strWhere, "folder name", strName,
                                             DataFormat::MAX_NAME_LENGTH,
                                             &m_folderNames[path]));
            }
        // The size is the index of the path pushed next, so this line has to come before the push.
        m_pathIndex.emplace(folder.string(), m_file.paths.size());
        m_file.paths.push_back(std::move(path));
        return m_file.paths.size() - 1;
    }

    void NoteUnplaced()
    {
        if (m_unplaced.empty())
            return;
        std::string strNote = "not imported, the library has no place for them:";
        for (const auto& [strKey, nCount] : m_unplaced)
            strNote += " " + strKey + " (" + std::to_string(nCount) + ")";
        m_file.notes.push_back(strNote);
    }

    std::filesystem::path m_top;
    const CImportOptions& m_options;
    CImportErrors& m_errors;
    // Declared before m_fitting, which is built with a reference to its notes.
    CImportFile m_file;
    CFitting m_fitting;
    std::unordered_map<std::string, std::size_t> m_pathIndex;
    // One scope for the whole tree: a long type name is cut the same way in every folder and so
    // remains one type.
    CNameScope m_typeNames;
    // Folder names are kept apart among the folders of one parent.
    std::map<std::vector<std::string>, CNameScope> m_folderNames;
    std::map<std::string, std::size_t> m_unplaced;  // key -> cards holding it
};
}  // namespace

CImportFile ReadFcmatFolder(const std::string& strFolder, const CImportOptions& options,
                            CImportErrors& errors)
{
    std::error_code error;
    // A path that does not exist or cannot be examined also gives false and is refused here.
    if (!std::filesystem::is_directory(strFolder, error))
        throw CCommandError(strFolder + ": not a folder of material cards");
    return CFolderReader(strFolder, options, errors).Read();
}
