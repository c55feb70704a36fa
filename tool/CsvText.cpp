/*
 * Quotes single fields for writing and splits a whole CSV text into records for reading. The
 * reader walks the text once with a position and a line number that its methods share: ReadAll
 * starts a record, ReadRecord picks the plain or quoted reading by a field's first character, and
 * each leaves the position where the next one expects it. Malformed quoting ends the reading with
 * an exception that names file and line.
 */
#include "tool/CsvText.h"

#include "tool/CommandError.h"

namespace
{
// Space counts only at the ends: " a" is quoted, "a b" is not. Empty text needs no quotes.
bool NeedsQuotes(std::string_view text)
{
    if (!text.empty() && (text.front() == ' ' || text.back() == ' '))
        return true;
    for (const char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}
}  // namespace

// Example: the text a"b becomes "a""b", five characters of content between two outer quotes less
// the one doubled.
void AppendCsvField(std::string& out, std::string_view text)
{
    if (!NeedsQuotes(text))
    {
        out.append(text);
        return;
    }
    out += '"';
    for (const char c : text)
    {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string CsvField(std::string_view text)
{
    std::string field;
    AppendCsvField(field, text);
    return field;
}

namespace
{
class CCsvReader
{
public:
    CCsvReader(const std::string& strText, const std::string& strFile)
        : m_text(strText), m_strFile(strFile)
    {
    }

    std::vector<CCsvRecord> ReadAll()
    {
        std::vector<CCsvRecord> records;
        // A line break at the very end of the text closes the last record and starts no further
        // one. An empty line gives a record with one empty field, and empty text gives no records.
        while (m_nPos < m_text.size())
        {
            // The line is noted before the fields are read, since a quoted field may run over
            // several lines.
            CCsvRecord record{m_nLine, {}};
            ReadRecord(record.fields);
            records.push_back(std::move(record));
        }
        return records;
    }

private:
    [[noreturn]] void Fail(std::size_t nLine, const std::string& strReason) const
    {
        throw CCommandError(m_strFile + ":" + std::to_string(nLine) + ": " + strReason);
    }

    // Consumes a line break at the position; true when there was one.
    bool TakeLineBreak()
    {
        if (m_text[m_nPos] == '\n')
        {
            ++m_nPos;
            ++m_nLine;
            return true;
        }
        // A carriage return without a line feed after it is no line break and stays part of a
        // plain field.
        if (m_text[m_nPos] == '\r' && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] == '\n')
        {
            m_nPos += 2;
            ++m_nLine;
            return true;
        }
        return false;
    }

    void ReadRecord(std::vector<std::string>& fields)
    {
        for (;;)
        {
            fields.push_back(m_nPos < m_text.size() && m_text[m_nPos] == '"' ? QuotedField()
                                                                             : PlainField());
            // The end is tested first because TakeLineBreak reads the character at the position.
            // Both field readers stop at the end, a line break or a comma, so what is left here is
            // a comma. After "a," the loop runs once more and adds an empty second field.
            if (m_nPos >= m_text.size() || TakeLineBreak())
                return;
            ++m_nPos;  // the comma
        }
    }

    std::string PlainField()
    {
        std::string field;
        while (m_nPos < m_text.size())
        {
            const char c = m_text[m_nPos];
            if (c == ',' || c == '\n' || (c == '\r' && m_nPos + 1 < m_text.size() &&
                                          m_text[m_nPos + 1] == '\n'))
                break;
            if (c == '"')
                Fail(m_nLine, "a double quote inside an unquoted field (quote the whole field)");
            field += c;
            ++m_nPos;
        }
        return field;
    }

    std::string QuotedField()
    {
        // Kept for the error: an unclosed quote is noticed only at the end of the text, far from
        // where it was opened.
        const std::size_t nOpenedOn = m_nLine;
        std::string field;
        ++m_nPos;
        for (;;)
        {
            if (m_nPos >= m_text.size())
                Fail(nOpenedOn, "a quoted field is not closed");
            const char c = m_text[m_nPos++];
            // Counts the line feed alone, so CRLF inside quotes is one line; both characters stay
            // in the field.
            if (c == '\n')
                ++m_nLine;
            if (c != '"')
            {
                field += c;
                continue;
            }
            // The position is already past the first quote. In "a""b" the second quote of the pair
            // is skipped and one is kept, giving a"b; a quote followed by anything else closes the
            // field.
            if (m_nPos < m_text.size() && m_text[m_nPos] == '"')
            {
                field += '"';
                ++m_nPos;
                continue;
            }
            break;
        }
        if (m_nPos < m_text.size() && m_text[m_nPos] != ',' && m_text[m_nPos] != '\n' &&
            !(m_text[m_nPos] == '\r' && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] == '\n'))
            Fail(m_nLine, "text after the closing quote of a field");
        return field;
    }

    // References, so text and file name must outlive the reader.
    const std::string& m_text;
    const std::string& m_strFile;
    std::size_t m_nPos = 0;
    std::size_t m_nLine = 1;
};
}  // namespace

std::vector<CCsvRecord> ReadCsvRecords(const std::string& strText, const std::string& strFile)
{
    return CCsvReader(strText, strFile).ReadAll();
}
