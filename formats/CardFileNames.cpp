/*
 * Turns library names into file names in two steps. Safe rewrites one name by itself and keeps no
 * state; Take passes its name through Safe and then numbers it until it differs from those the
 * same object gave out before. One object therefore has to serve a whole folder.
 */
#include "formats/CardFileNames.h"

#include "units/Utf8Text.h"

#include <array>
#include <cctype>
#include <cstring>

namespace
{
constexpr char FORBIDDEN[] = "<>:\"/\\|?*";

const std::array<const char*, 22> DEVICE_NAMES = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsDeviceName(const std::string& strName)
{
    // Only the part before the first dot counts, so "con.txt" is caught as CON; without a dot the
    // whole name is compared.
    const std::string strStem = AsciiUpper(strName.substr(0, strName.find('.')));
    for (const char* pszDevice : DEVICE_NAMES)
        if (strStem == pszDevice)
            return true;
    return false;
}
}  // namespace

std::string CCardFileNames::Safe(const std::string& strName)
{
    std::string safe;
    for (std::size_t nPos = 0; nPos < strName.size();)
    {
        const auto c = static_cast<unsigned char>(strName[nPos]);
        if (c >= 0x80)
        {
            const std::size_t nLength = Utf8SequenceLength(strName, nPos);
            safe += nLength ? strName.substr(nPos, nLength) : "_";
            nPos += nLength ? nLength : 1;
            continue;
        }
        safe += c < 0x20 || c == 0x7F || std::strchr(FORBIDDEN, c) ? '_' : static_cast<char>(c);
        ++nPos;
    }
    // Trimming comes before the checks below because it can expose a device name or leave nothing:
    // "NUL ." becomes "NUL" and then "_NUL".
    while (!safe.empty() && (safe.back() == '.' || safe.back() == ' '))
        safe.pop_back();
    if (safe.empty() || safe.front() == '.' || IsDeviceName(safe))
        safe = "_" + safe;
    return safe;
}

std::string CCardFileNames::Take(const std::string& strName, const std::string& strExtension)
{
    const std::string base = Safe(strName);
    std::string name = base;
    // The key is upper-cased and includes the extension: after "Steel", "STEEL" comes out as
    // "STEEL_2".
    for (int n = 2; !m_taken.insert(AsciiUpper(name + strExtension)).second; ++n)
        name = base + "_" + std::to_string(n);
    return name + strExtension;
}
