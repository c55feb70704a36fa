#pragma once

#include <stdexcept>
#include <string>

// A request that cannot be answered as asked: the HTTP status to answer
// with and a message for the reader, which names nothing of the program's
// insides.
class CHttpError : public std::runtime_error
{
public:
    CHttpError(int nStatus, const std::string& strMessage) : std::runtime_error(strMessage), m_nStatus(nStatus) {}

    int Status() const { return m_nStatus; }

private:
    int m_nStatus;
};
