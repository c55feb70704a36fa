/*
 * Writes texts as CSV fields and splits CSV text back into records. On the way out,
 * AppendCsvTextField adds the apostrophe guard where one is due and otherwise leaves the quoting
 * to AppendCsvField. On the way in, CCsvReader::Next runs ReadRecord over the input's window,
 * which hands each field to QuotedField or PlainField. When one of them returns false the window
 * ended too soon: Next fills it and reads the record again from its start, taking bytes off the
 * input only once the record is whole.
 */
#include "formats/CsvText.h"

#include "formats/CommandError.h"
#include "formats/ImportFileStream.h"

namespace
{
// Of the delimiters only the comma forces quotes, so a semicolon or tab inside a text is written
// bare; output meant for another delimiter would need it tested here.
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

bool NeedsFormulaGuard(std::string_view text)
{
    // A text of nothing but apostrophes has no deciding character and takes no guard.
    const std::size_t nFirst = text.find_first_not_of('\'');
    if (nFirst == std::string_view::npos)
        return false;
    const char c = text[nFirst];
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

void AppendCsvTextField(std::string& out, std::string_view text, bool bGuard)
{
    if (!bGuard || !NeedsFormulaGuard(text))
    {
        AppendCsvField(out, text);
        return;
    }
    // Always quoted, whatever the text holds: =A1 becomes "'=A1", and '=A1 becomes "''=A1", which
    // reads back with its own apostrophe intact.
    out += "\"'";
    for (const char c : text)
    {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string CsvTextField(std::string_view text, bool bGuard)
{
    std::string field;
    AppendCsvTextField(field, text, bGuard);
    return field;
}

void RemoveFormulaGuard(std::string& text)
{
    // NeedsFormulaGuard skips leading apostrophes, so it gives the same answer with the guard on:
    // '=A1 loses one, while 'tis keeps its own.
    if (text.starts_with('\'') && NeedsFormulaGuard(text))
        text.erase(0, 1);
}

void CCsvReader::Fail(std::size_t nLine, const std::string& strReason) const
{
    throw CCommandError(m_input.File() + ":" + std::to_string(nLine) + ": " + strReason);
}

char DetectCsvDelimiter(std::string_view text)
{
    std::size_t nCommas = 0;
    std::size_t nSemicolons = 0;
    std::size_t nTabs = 0;
    bool bQuoted = false;
    for (const char c : text)
    {
        // A doubled quote flips the state twice and so leaves it unchanged.
        if (c == '"')
            bQuoted = !bQuoted;
        else if (!bQuoted && (c == '\n' || c == '\r'))
            break;
        else if (!bQuoted)
        {
            nCommas += c == ',';
            nSemicolons += c == ';';
            nTabs += c == '\t';
        }
    }
    // A tie with commas goes to the comma, a tie between semicolons and tabs to the semicolon.
    if (nSemicolons > nCommas && nSemicolons >= nTabs)
        return ';';
    if (nTabs > nCommas && nTabs > nSemicolons)
        return '\t';
    return ',';
}

bool CCsvReader::AtLineBreak() const
{
    return m_text[m_nPos] == '\n' || m_text[m_nPos] == '\r';
}

bool CCsvReader::TakeLineBreak()
{
    if (m_text[m_nPos] == '\r' && m_nPos + 1 >= m_text.size() && !m_bLast)
        return false;  // a CR at the window's end may begin a CRLF
    const bool bCrLf = m_text[m_nPos] == '\r' && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] == '\n';
    m_nPos += bCrLf ? 2 : 1;
    ++m_nLine;
    return true;
}

bool CCsvReader::Next(CCsvRecord& record)
{
    // A record that the window cuts off is read again from its start once
    // the window holds more.
    for (;;)
    {
        m_text = m_input.Window();
        m_bLast = m_input.Ended();
        if (m_text.empty() && m_bLast)
            return false;
        m_nPos = 0;
        const std::size_t nLine = m_nLine;
        record.nLine = nLine;
        const bool bWhole = ReadRecord(record);
        // m_nPos counts the line break too. The second test stops a record that never ends from
        // growing the window without limit.
        if (m_nPos > MAX_RECORD_BYTES || (!bWhole && m_text.size() > MAX_RECORD_BYTES))
            Fail(nLine, "the row is longer than " + std::to_string(MAX_RECORD_BYTES) +
                            " bytes (1 MiB), the most a row may take");
        if (bWhole)
        {
            m_input.Take(m_nPos);
            return true;
        }
        // Line breaks inside quoted fields were already counted; without this the second reading
        // would count them again.
        m_nLine = nLine;
        m_input.Fill();
    }
}

bool CCsvReader::ReadRecord(CCsvRecord& record)
{
    std::size_t nFields = 0;
    for (;;)
    {
        if (record.fields.size() <= nFields)
            record.fields.emplace_back();
        std::string& field = record.fields[nFields++];
        field.clear();
        const bool bField = !AtWindowEnd() && m_text[m_nPos] == '"' ? QuotedField(field) : PlainField(field);
        if (!bField)
            return false;
        // The last record may end without a line break.
        if (AtWindowEnd())
        {
            if (!m_bLast)
                return false;
            break;
        }
        if (AtLineBreak())
        {
            if (!TakeLineBreak())
                return false;
            break;
        }
        ++m_nPos;  // the delimiter
    }
    // Drops fields left over from a longer record read before.
    record.fields.resize(nFields);
    return true;
}

bool CCsvReader::PlainField(std::string& field)
{
    const std::size_t nStart = m_nPos;
    for (; m_nPos < m_text.size(); ++m_nPos)
    {
        const char c = m_text[m_nPos];
        if (c == m_cDelimiter || c == '\n' || c == '\r')
            break;
        if (c == '"')
            Fail(m_nLine, "a double quote inside an unquoted field (quote the whole field)");
    }
    // Without a delimiter or line break in sight, the field may go on in the next window.
    if (AtWindowEnd() && !m_bLast)
        return false;
    field.assign(m_text, nStart, m_nPos - nStart);
    return true;
}

bool CCsvReader::QuotedField(std::string& field)
{
    // Kept so that an unclosed quote is reported where it opened, not at the end of the file.
    const std::size_t nOpenedOn = m_nLine;
    ++m_nPos;
    for (;;)
    {
        if (AtWindowEnd())
        {
            if (!m_bLast)
                return false;
            Fail(nOpenedOn, "a quoted field is not closed");
        }
        const char c = m_text[m_nPos++];
        // What follows a CR or a quote decides what they are.
        if ((c == '\r' || c == '"') && AtWindowEnd() && !m_bLast)
            return false;
        // A line inside a field counts as the reader counts lines.
        if (c == '\n' || (c == '\r' && (AtWindowEnd() || m_text[m_nPos] != '\n')))
            ++m_nLine;
        if (c != '"')
        {
            field += c;
            continue;
        }
        if (!AtWindowEnd() && m_text[m_nPos] == '"')
        {
            field += '"';
            ++m_nPos;
            continue;
        }
        break;
    }
    // Even a space after the closing quote is refused.
    if (!AtWindowEnd() && m_text[m_nPos] != m_cDelimiter && !AtLineBreak())
        Fail(m_nLine, "text after the closing quote of a field");
    return true;
}
