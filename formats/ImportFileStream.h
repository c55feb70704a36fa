#pragma once

// Threads: any; each object is used by one thread at a time.

// The text of a file to import, read a block at a time as UTF-8, so that no
// input costs more memory than the part of it a reader looks at: a byte
// order mark is dropped, text in another encoding is converted, and text
// that is not UTF-8 is refused where it first goes wrong. A regular file,
// a pipe and a device such as /dev/zero are read alike.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class CImportFileStream
{
public:
    static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 20;

    // strEncoding is "windows-1252", "latin1", or empty for UTF-8. Throws
    // CCommandError "file: cannot be read".
    CImportFileStream(const std::string& strFile, const std::string& strEncoding);
    // Text already in memory, named strFile in messages.
    CImportFileStream(std::string_view text, const std::string& strFile, const std::string& strEncoding);

    const std::string& File() const { return m_strFile; }

    // The text read and not yet taken.
    std::string_view Window() const
    {
        return std::string_view(m_buffer).substr(m_nTaken, m_nChecked - m_nTaken);
    }
    // The first nBytes of the window are done with.
    void Take(std::size_t nBytes) { m_nTaken += nBytes; }
    // Adds the next block of the input to the window (which moves: views
    // into it end here). At the end of the input it adds what is left and
    // Ended() becomes true.
    void Fill();
    bool Ended() const { return m_bEnded; }

private:
    void ReadBlock();
    void Accept(bool bAtEnd);
    [[noreturn]] void RefuseInvalidUtf8(std::size_t nBad);
    void CountLines(std::string_view text);

    std::string m_strFile;
    std::string m_strEncoding;
    // Unbuffered: each block is read straight into place. A read error is
    // told from the end by ferror.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_pIn{nullptr, &std::fclose};
    std::string m_buffer;           // taken text, the window, then bytes not yet checked
    std::string m_block;            // a block in another encoding, before its conversion
    std::size_t m_nTaken = 0;
    std::size_t m_nChecked = 0;
    bool m_bEnded = false;
    bool m_bStarted = false;        // the byte order mark was looked for
    // For messages: the offset of m_buffer's first byte in the text, and the
    // lines of the checked text so far.
    std::size_t m_nBufferOffset = 0;
    std::size_t m_nLine = 1;
    std::size_t m_nLineStart = 0;  // offset in the text
    bool m_bCrPending = false;     // the checked text ends with '\r'
};
