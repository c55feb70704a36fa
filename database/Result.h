#pragma once

#include <string>

// What an engine operation came to: success, or what failed, on which file,
// and the system's reason (an errno value, 0 when the failure was not the
// system's, such as a file that is not a library). Tested as a bool
// (`if (!db.Save())`), but never turned into a number or dropped unseen: a
// caller that means to ignore one says so. Any thread; a result is a plain
// value.
class [[nodiscard]] CResult
{
public:
    // Success.
    CResult() = default;
    static CResult Failure(std::string file, std::string what, int nSystemError = 0);

    explicit operator bool() const noexcept { return !m_bFailed; }
    bool Failed() const noexcept { return m_bFailed; }

    const std::string& GetFile() const { return m_file; }
    const std::string& GetWhat() const { return m_what; }
    int GetSystemError() const { return m_nSystemError; }
    // The system's words for the error ("No space left on device"), or "".
    std::string GetSystemReason() const;
    // "FILE: WHAT", without the system's reason.
    std::string GetFailure() const;
    // "FILE: WHAT: REASON", the reason left out where there is none; "" on
    // success.
    std::string Describe() const;
    // The same without the file where it is the one given ("WHAT: REASON").
    std::string DescribeFor(const std::string& knownFile) const;
    // A message followed on a line of its own by this failure's
    // description (its file left out where it is knownFile); the message
    // alone on success.
    std::string Explain(const std::string& message, const std::string& knownFile = std::string()) const;
    // A message that names the failure already, followed on a line of its
    // own by the system's reason where there is one.
    std::string EndWithReason(const std::string& message) const;

private:
    bool m_bFailed = false;
    int m_nSystemError = 0;
    std::string m_file;
    std::string m_what;
};
