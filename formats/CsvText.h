#pragma once

// Threads: any; pure functions and constants.

// RFC 4180 fields and records: the writer's quoting and the reader's
// splitting of a stream into records, each with the line it starts on.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CImportFileStream;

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

// Reads CSV text one record at a time from a stream, holding no more of it
// than the record being read; CRLF, LF and CR all end a record. Throws
// CCommandError naming the file and line for a quote left open, text after
// a closing quote, or a record longer than MAX_RECORD_BYTES.
class CCsvReader
{
public:
    static constexpr std::size_t MAX_RECORD_BYTES = std::size_t{1} << 20;

    CCsvReader(CImportFileStream& input, char cDelimiter = ',') : m_input(input), m_cDelimiter(cDelimiter) {}

    // The next record into the given one (its storage is reused); false at
    // the end of the text.
    bool Next(CCsvRecord& record);

private:
    [[noreturn]] void Fail(std::size_t nLine, const std::string& strReason) const;
    // Each returns false when the window ends before what it reads does,
    // and more input may follow.
    bool ReadRecord(CCsvRecord& record);
    bool AtLineBreak() const;
    bool TakeLineBreak();
    bool PlainField(std::string& field);
    bool QuotedField(std::string& field);
    bool AtWindowEnd() const { return m_nPos >= m_text.size(); }

    CImportFileStream& m_input;
    char m_cDelimiter;
    std::string_view m_text;   // the input's window, from the record's start
    bool m_bLast = false;      // the window ends where the input does
    std::size_t m_nPos = 0;
    std::size_t m_nLine = 1;
};
