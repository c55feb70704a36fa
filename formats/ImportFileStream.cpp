#include "formats/ImportFileStream.h"

#include "formats/CommandError.h"
#include "units/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace
{
constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Where a UTF-8 sequence that the end of text cuts off begins: the end when
// none is cut off.
std::size_t CompleteUtf8End(std::string_view text)
{
    for (std::size_t nBack = 1; nBack <= 3 && nBack <= text.size(); ++nBack)
    {
        const auto c = static_cast<unsigned char>(text[text.size() - nBack]);
        if (c < 0x80)
            break;
        if (c >= 0xC0)
        {
            const std::size_t nLength = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return nLength > nBack ? text.size() - nBack : text.size();
        }
    }
    return text.size();
}
}  // namespace

CImportFileStream::CImportFileStream(const std::string& strFile, const std::string& strEncoding)
    : m_strFile(strFile), m_strEncoding(strEncoding), m_pIn(std::fopen(strFile.c_str(), "rb"), &std::fclose)
{
    if (!m_pIn || std::setvbuf(m_pIn.get(), nullptr, _IONBF, 0) != 0)
        throw CCommandError(strFile + ": cannot be read");
}

CImportFileStream::CImportFileStream(std::string_view text, const std::string& strFile,
                                     const std::string& strEncoding)
    : m_strFile(strFile), m_strEncoding(strEncoding)
{
    if (m_strEncoding.empty())
        m_buffer = text;
    else
        m_block = text;
    Accept(true);
}

void CImportFileStream::Fill()
{
    if (m_bEnded)
        return;
    // What was taken goes; the window and the unchecked bytes move to the front.
    m_buffer.erase(0, m_nTaken);
    m_nBufferOffset += m_nTaken;
    m_nChecked -= m_nTaken;
    m_nTaken = 0;
    ReadBlock();
}

void CImportFileStream::ReadBlock()
{
    // UTF-8 is read in place behind the window; another encoding into a
    // block of its own, converted as it is appended.
    std::string& target = m_strEncoding.empty() ? m_buffer : m_block;
    const std::size_t nOld = m_strEncoding.empty() ? m_buffer.size() : 0;
    target.resize(nOld + BLOCK_BYTES);
    const std::size_t nRead = std::fread(target.data() + nOld, 1, BLOCK_BYTES, m_pIn.get());
    target.resize(nOld + nRead);
    if (std::ferror(m_pIn.get()))
        throw CCommandError(m_strFile + ": cannot be read: " + std::strerror(errno));
    Accept(nRead < BLOCK_BYTES);
}

void CImportFileStream::Accept(bool bAtEnd)
{
    if (!m_strEncoding.empty())
    {
        m_buffer += m_strEncoding == "windows-1252" ? Windows1252ToUtf8(m_block) : Latin1ToUtf8(m_block);
        m_block.clear();
    }
    if (!m_bStarted && (m_buffer.size() >= UTF8_BYTE_ORDER_MARK.size() || bAtEnd))
    {
        m_bStarted = true;
        if (std::string_view(m_buffer).starts_with(UTF8_BYTE_ORDER_MARK))
        {
            m_buffer.erase(0, UTF8_BYTE_ORDER_MARK.size());
            m_nChecked = 0;
        }
    }
    if (!m_bStarted)
        return;
    const std::string_view unchecked = std::string_view(m_buffer).substr(m_nChecked);
    // A sequence cut by the block's end is checked with the next block.
    const std::size_t nEnd = bAtEnd || !m_strEncoding.empty() ? unchecked.size() : CompleteUtf8End(unchecked);
    const std::string_view text = unchecked.substr(0, nEnd);
    if (m_strEncoding.empty())
        if (const std::optional<std::size_t> nBad = FirstInvalidUtf8(text))
            RefuseInvalidUtf8(m_nChecked + *nBad);
    CountLines(text);
    m_nChecked += nEnd;
    m_bEnded = bAtEnd;
}

// Lines end with LF, CRLF or a CR alone, as the readers count them. Each
// kind of break is found with memchr, a line at a time.
void CImportFileStream::CountLines(std::string_view text)
{
    if (m_bCrPending && !text.empty())
    {
        m_bCrPending = false;
        if (text.front() != '\n')
            ++m_nLine;
    }
    std::size_t nLastEnd = 0;  // just past the last break, 0 for none
    for (std::size_t n = text.find('\n'); n != std::string_view::npos; n = text.find('\n', n + 1))
    {
        ++m_nLine;
        nLastEnd = n + 1;
    }
    for (std::size_t n = text.find('\r'); n != std::string_view::npos; n = text.find('\r', n + 1))
    {
        if (n + 1 < text.size() && text[n + 1] == '\n')
            continue;
        // A CR at the end counts once the next byte shows it is no CRLF.
        if (n + 1 == text.size())
            m_bCrPending = true;
        else
            ++m_nLine;
        nLastEnd = std::max(nLastEnd, n + 1);
    }
    if (nLastEnd != 0)
        m_nLineStart = m_nBufferOffset + m_nChecked + nLastEnd;
}

void CImportFileStream::RefuseInvalidUtf8(std::size_t nBad)
{
    CountLines(std::string_view(m_buffer).substr(m_nChecked, nBad - m_nChecked));
    if (m_bCrPending)
        ++m_nLine;  // a CR before a byte that is no LF ends its line
    const std::size_t nOffset = m_nBufferOffset + nBad;
    throw CCommandError(m_strFile + ":" + std::to_string(m_nLine) + ": byte " +
                        std::to_string(nOffset - m_nLineStart + 1) + " of the line (offset " +
                        std::to_string(nOffset) + " in the file) is not UTF-8; save the file as UTF-8 " +
                        "or name its encoding with --encoding windows-1252 or latin1");
}
