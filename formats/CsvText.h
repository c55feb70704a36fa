#pragma once

// RFC 4180 fields and records: the writer's quoting and the reader's
// splitting of a whole file into records, each with the line it starts on.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The field as written: quoted when it holds a comma, a double quote, a
// line break or space at either end; quotes inside are doubled.
std::string CsvField(std::string_view text);
void AppendCsvField(std::string& out, std::string_view text);

// Whether a spreadsheet would take a text cell for a formula: its first
// character after any apostrophes is '=', '+', '-', '@', a tab or a
// carriage return. (Apostrophes count so that a text that looks guarded
// already gets a guard of its own, and removing one gives it back.)
bool NeedsFormulaGuard(std::string_view text);

// A text cell (never a number) as written for a spreadsheet: with bGuard,
// one that NeedsFormulaGuard is written quoted with a leading apostrophe,
// which spreadsheets show as the text it is.
std::string CsvTextField(std::string_view text, bool bGuard);
void AppendCsvTextField(std::string& out, std::string_view text, bool bGuard);

// Import's inverse: takes that one apostrophe off a text cell.
void RemoveFormulaGuard(std::string& text);

struct CCsvRecord
{
    std::size_t nLine;  // 1-based line of the file on which the record starts
    std::vector<std::string> fields;
};

// The field delimiter of a header line: whichever of ',', ';' and tab
// occurs most often outside quotes; ',' when none does.
char DetectCsvDelimiter(std::string_view text);

// Reads CSV text one record at a time; CRLF, LF and CR all end a record.
// Throws CCommandError naming the file and line for a quote left open or
// text after a closing quote.
class CCsvReader
{
public:
    CCsvReader(const std::string& strText, const std::string& strFile, char cDelimiter = ',')
        : m_text(strText), m_strFile(strFile), m_cDelimiter(cDelimiter)
    {
    }

    // The next record into the given one (its storage is reused); false at
    // the end of the text.
    bool Next(CCsvRecord& record);

private:
    [[noreturn]] void Fail(std::size_t nLine, const std::string& strReason) const;
    bool AtLineBreak() const;
    bool TakeLineBreak();
    void PlainField(std::string& field);
    void QuotedField(std::string& field);

    const std::string& m_text;
    const std::string& m_strFile;
    char m_cDelimiter;
    std::size_t m_nPos = 0;
    std::size_t m_nLine = 1;
};
