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

// Splits CSV text into records; CRLF and LF both end a record. Throws
// CCommandError naming the file and line for a quote left open or text
// after a closing quote.
std::vector<CCsvRecord> ReadCsvRecords(const std::string& strText, const std::string& strFile);
