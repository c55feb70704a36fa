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
