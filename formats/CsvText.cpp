#include "formats/CsvText.h"

#include "formats/CommandError.h"

namespace
{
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
    if (text.starts_with('\'') && NeedsFormulaGuard(text))
        text.erase(0, 1);
}

void CCsvReader::Fail(std::size_t nLine, const std::string& strReason) const
{
    throw CCommandError(m_strFile + ":" + std::to_string(nLine) + ": " + strReason);
}

char DetectCsvDelimiter(std::string_view text)
{
    std::size_t nCommas = 0;
    std::size_t nSemicolons = 0;
    std::size_t nTabs = 0;
    bool bQuoted = false;
    for (const char c : text)
    {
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
    if (!AtLineBreak())
        return false;
    const bool bCrLf = m_text[m_nPos] == '\r' && m_nPos + 1 < m_text.size() && m_text[m_nPos + 1] == '\n';
    m_nPos += bCrLf ? 2 : 1;
    ++m_nLine;
    return true;
}

bool CCsvReader::Next(CCsvRecord& record)
{
    if (m_nPos >= m_text.size())
        return false;
    record.nLine = m_nLine;
    std::size_t nFields = 0;
    for (;;)
    {
        if (record.fields.size() <= nFields)
            record.fields.emplace_back();
        std::string& field = record.fields[nFields++];
        field.clear();
        if (m_nPos < m_text.size() && m_text[m_nPos] == '"')
            QuotedField(field);
        else
            PlainField(field);
        if (m_nPos >= m_text.size() || TakeLineBreak())
            break;
        ++m_nPos;  // the delimiter
    }
    record.fields.resize(nFields);
    return true;
}

void CCsvReader::PlainField(std::string& field)
{
    const std::size_t nStart = m_nPos;
    while (m_nPos < m_text.size() && m_text[m_nPos] != m_cDelimiter && !AtLineBreak())
    {
        if (m_text[m_nPos] == '"')
            Fail(m_nLine, "a double quote inside an unquoted field (quote the whole field)");
        ++m_nPos;
    }
    field.assign(m_text, nStart, m_nPos - nStart);
}

void CCsvReader::QuotedField(std::string& field)
{
    const std::size_t nOpenedOn = m_nLine;
    ++m_nPos;
    for (;;)
    {
        if (m_nPos >= m_text.size())
            Fail(nOpenedOn, "a quoted field is not closed");
        const char c = m_text[m_nPos++];
        // A line inside a field counts as the reader counts lines.
        if (c == '\n' || (c == '\r' && (m_nPos >= m_text.size() || m_text[m_nPos] != '\n')))
            ++m_nLine;
        if (c != '"')
        {
            field += c;
            continue;
        }
        if (m_nPos < m_text.size() && m_text[m_nPos] == '"')
        {
            field += '"';
            ++m_nPos;
            continue;
        }
        break;
    }
    if (m_nPos < m_text.size() && m_text[m_nPos] != m_cDelimiter && !AtLineBreak())
        Fail(m_nLine, "text after the closing quote of a field");
}
