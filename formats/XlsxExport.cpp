#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "formats/CommandError.h"
#include "formats/CsvImport.h"
#include "formats/ExportFormats.h"
#include "formats/ExportSource.h"
#include "formats/TreeWalk.h"
#include "units/Utf8Text.h"
#include "units/NumberText.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// One worksheet with the CSV export's columns, written row by row
// (libxlsxwriter's constant memory mode): texts as strings, which a
// spreadsheet never takes for formulas, numbers as numbers, an unset value
// (0) as an empty cell.

namespace
{
constexpr lxw_col_t PATH_COLUMN = 0;
constexpr lxw_col_t TYPE_COLUMN = 1;
constexpr lxw_col_t DESCRIPTION_COLUMN = 2;
constexpr lxw_col_t FIRST_VALUE_COLUMN = 3;
constexpr lxw_col_t UPDATED_COLUMN = FIRST_VALUE_COLUMN + PROPERTY_COUNT;
constexpr lxw_col_t CHECK_IN_COLUMN = UPDATED_COLUMN + 1;
constexpr lxw_col_t COLUMN_COUNT = CHECK_IN_COLUMN + 1;
constexpr lxw_row_t MAX_ROWS = 1048576;  // a worksheet's
constexpr std::size_t MAX_COLUMN_CHARACTERS = 60;
// Characters a number shows in the General format at most.
constexpr std::size_t NUMBER_CHARACTERS = 11;

// The digits libxlsxwriter writes a number with ("%.16G"), which do not
// always read back as the same double.
constexpr char WORKBOOK_NUMBER_FORMAT[] = "%.16G";


void Check(lxw_error error, const std::string& strWhat)
{
    if (error != LXW_NO_ERROR)
        throw CCommandError(strWhat + ": " + lxw_strerror(error));
}

std::size_t Characters(const std::string& text)
{
    std::size_t nCharacters = 0;
    for (std::size_t n = 0; n < text.size(); n += std::max<std::size_t>(Utf8SequenceLength(text, n), 1))
        ++nCharacters;
    return nCharacters;
}

// Whether the workbook's text of the number reads back as the same double.
bool KeepsEveryBit(double dValue)
{
    char szText[32];
    const int nLength = std::snprintf(szText, sizeof szText, WORKBOOK_NUMBER_FORMAT, dValue);
    double dRead = 0.0;
    std::from_chars(szText, szText + nLength, dRead);
    return dRead == dValue;
}

class CXlsxWriter : public CTreeVisitor
{
public:
    CXlsxWriter(CExportSource& source, lxw_workbook* pWorkbook, lxw_worksheet* pSheet)
        : m_source(source), m_pSheet(pSheet), m_widths(COLUMN_COUNT, 0)
    {
        lxw_format* pBold = workbook_add_format(pWorkbook);
        format_set_bold(pBold);
        WriteText(0, PATH_COLUMN, "path", pBold);
        WriteText(0, TYPE_COLUMN, "type", pBold);
        WriteText(0, DESCRIPTION_COLUMN, "description", pBold);
        for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
            WriteText(0, FIRST_VALUE_COLUMN + static_cast<lxw_col_t>(i),
                      ValueColumnHeader(i, CsvColumnUnit(source.System(), i)), pBold);
        WriteText(0, UPDATED_COLUMN, "updated", pBold);
        WriteText(0, CHECK_IN_COLUMN, "check_in", pBold);
    }

    void OpenCategory(const std::vector<const CMatCategory*>&) override {}
    void CloseCategory(const CMatCategory&) override {}

    void VisitMaterial(const CMaterial& entry, const std::string& strPath) override
    {
        if (m_nRow + 1 >= MAX_ROWS)
            throw CCommandError("the library has more materials than a worksheet's " +
                                std::to_string(MAX_ROWS - 1) + " rows hold");
        ++m_nRow;
        WriteText(m_nRow, PATH_COLUMN, strPath);
        WriteText(m_nRow, TYPE_COLUMN, entry.GetType());
        WriteText(m_nRow, DESCRIPTION_COLUMN, entry.GetDescription());
        if (const CMatData* pRecord = entry.GetShared())
        {
            const CValues& values = m_source.ValuesOf(*pRecord);
            for (std::size_t i = 0; i < PROPERTY_COUNT; ++i)
                WriteValue(FIRST_VALUE_COLUMN + static_cast<lxw_col_t>(i), values[i]);
        }
        WriteText(m_nRow, UPDATED_COLUMN, UpdatedText(entry));
        WriteText(m_nRow, CHECK_IN_COLUMN, CheckInText(entry));
    }

    // The header frozen and filtered, the columns as wide as they need.
    void Finish()
    {
        worksheet_freeze_panes(m_pSheet, 1, 0);
        Check(worksheet_autofilter(m_pSheet, 0, 0, m_nRow, COLUMN_COUNT - 1), "the filter cannot be set");
        for (lxw_col_t nColumn = 0; nColumn < COLUMN_COUNT; ++nColumn)
            Check(worksheet_set_column(m_pSheet, nColumn, nColumn,
                                       static_cast<double>(std::min(m_widths[nColumn], MAX_COLUMN_CHARACTERS) + 2),
                                       nullptr),
                  "a column's width cannot be set");
    }

    std::size_t ValuesLosingTheirLastBit() const { return m_nLosing; }

private:
    void WriteText(lxw_row_t nRow, lxw_col_t nColumn, const std::string& text, lxw_format* pFormat = nullptr)
    {
        if (text.empty())
            return;
        const std::string valid = WithValidUtf8(text);
        Check(worksheet_write_string(m_pSheet, nRow, nColumn, valid.c_str(), pFormat), "a text cannot be written");
        Fit(nColumn, Characters(valid));
    }

    // A value not set (0) leaves its cell empty; one that is not a number
    // (a record holds whatever bytes it holds) is shown as its text.
    void WriteValue(lxw_col_t nColumn, double dValue)
    {
        if (dValue == 0.0)
            return;
        if (!std::isfinite(dValue))
        {
            WriteText(m_nRow, nColumn, ShortestText(dValue));
            return;
        }
        Check(worksheet_write_number(m_pSheet, m_nRow, nColumn, dValue, nullptr), "a number cannot be written");
        Fit(nColumn, std::min(ShortestText(dValue).size(), NUMBER_CHARACTERS));
        m_nLosing += !KeepsEveryBit(dValue);
    }

    void Fit(lxw_col_t nColumn, std::size_t nCharacters)
    {
        m_widths[nColumn] = std::max(m_widths[nColumn], nCharacters);
    }

    CExportSource& m_source;
    lxw_worksheet* m_pSheet;
    lxw_row_t m_nRow = 0;
    std::vector<std::size_t> m_widths;  // in characters
    std::size_t m_nLosing = 0;
};
}  // namespace

std::size_t WriteXlsxExport(CExportSource& source, const std::filesystem::path& file)
{
    // Rows go to temporary files beside the workbook, not into memory.
    std::string strFolder = file.parent_path().empty() ? "." : file.parent_path().string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = strFolder.data();
    lxw_workbook* pWorkbook = workbook_new_opt(file.string().c_str(), &options);
    if (pWorkbook == nullptr)
        throw CCommandError(file.string() + ": the workbook cannot be made");
    try
    {
        lxw_worksheet* pSheet = workbook_add_worksheet(pWorkbook, "Materials");
        if (pSheet == nullptr)
            throw CCommandError(file.string() + ": the worksheet cannot be made");
        CXlsxWriter writer(source, pWorkbook, pSheet);
        source.Walk(writer);
        writer.Finish();
        lxw_workbook* pClosing = pWorkbook;
        pWorkbook = nullptr;
        Check(workbook_close(pClosing), file.string() + ": cannot be written");
        return writer.ValuesLosingTheirLastBit();
    }
    catch (const std::exception&)
    {
        // Closing frees the workbook; no half-written file stays behind.
        if (pWorkbook != nullptr)
            workbook_close(pWorkbook);
        std::error_code error;
        std::filesystem::remove(file, error);
        throw;
    }
}
