/*
 * Turns the command line's HOST:PORT text into an address and tells whether its host names only
 * this machine. Parsing checks the port alone; a host is read as an address only when the loopback
 * question is asked.
 */
#include "web/ListenAddress.h"

#include <arpa/inet.h>

#include <charconv>
#include <stdexcept>

CListenAddress CListenAddress::Parse(const std::string& strText)
{
    // The last colon divides the text, so an IPv6 host keeps its own: "[::1]:8080" splits at index
    // 5 into "[::1]" and 8080, and the brackets then come off to leave "::1".
    const std::size_t nColon = strText.rfind(':');
    if (nColon == std::string::npos || nColon == 0)
        throw std::invalid_argument("--listen \"" + strText + "\": give HOST:PORT, as 127.0.0.1:8080");
    CListenAddress address;
    address.strHost = strText.substr(0, nColon);
    if (address.strHost.size() > 2 && address.strHost.front() == '[' && address.strHost.back() == ']')
        address.strHost = address.strHost.substr(1, address.strHost.size() - 2);
    const char* pBegin = strText.data() + nColon + 1;
    const char* pEnd = strText.data() + strText.size();
    const auto [pStop, error] = std::from_chars(pBegin, pEnd, address.nPort);
    // from_chars accepts a minus sign and stops at the first character that is no digit, so "-1"
    // fails the range test and "80x" fails because pStop is not pEnd.
    if (error != std::errc() || pStop != pEnd || pBegin == pEnd || address.nPort < 0 || address.nPort > 65535)
        throw std::invalid_argument("--listen \"" + strText + "\": the port must be a number from 0 (any free port) to 65535");
    return address;
}

bool CListenAddress::IsLoopback() const
{
    if (strHost == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, strHost.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, strHost.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}
