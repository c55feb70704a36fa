/*
 * Builds failure results and turns them into text. The describing methods all draw on
 * GetSystemReason, whose empty string makes them leave the reason and its separator out.
 */
#include "database/Result.h"

#include <system_error>

CResult CResult::Failure(std::string file, std::string what, int nSystemError)
{
    CResult result;
    result.m_bFailed = true;
    result.m_file = std::move(file);
    result.m_what = std::move(what);
    result.m_nSystemError = nSystemError;
    return result;
}

std::string CResult::GetSystemReason() const
{
    // The message of the generic category is strerror's, without its
    // buffer shared between threads.
    return m_nSystemError != 0 ? std::generic_category().message(m_nSystemError) : std::string();
}

std::string CResult::GetFailure() const
{
    // Describe relies on this empty string for a success, which has no reason either.
    if (!m_bFailed)
        return std::string();
    return m_file.empty() ? m_what : m_file + ": " + m_what;
}

std::string CResult::Describe() const
{
    const std::string reason = GetSystemReason();
    return reason.empty() ? GetFailure() : GetFailure() + ": " + reason;
}

std::string CResult::DescribeFor(const std::string& knownFile) const
{
    // Without a known file, or with a different one, the description must still name its own.
    if (knownFile.empty() || m_file != knownFile)
        return Describe();
    const std::string reason = GetSystemReason();
    return reason.empty() ? m_what : m_what + ": " + reason;
}

std::string CResult::Explain(const std::string& message, const std::string& knownFile) const
{
    // A failure "cannot open" on the known file with no system error gives the message, a line
    // break and "cannot open".
    return m_bFailed ? message + "\n" + DescribeFor(knownFile) : message;
}

std::string CResult::EndWithReason(const std::string& message) const
{
    const std::string reason = GetSystemReason();
    return reason.empty() ? message : message + "\n" + reason;
}
