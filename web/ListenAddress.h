#pragma once

#include <string>

// Where the catalogue listens: "127.0.0.1:8080", "[::1]:8080", "0.0.0.0:80".
struct CListenAddress
{
    std::string strHost = "127.0.0.1";
    int nPort = 8080;

    // Throws std::invalid_argument with a message for the command line
    // when the text is no host and port.
    static CListenAddress Parse(const std::string& strText);

    // True for an address only this machine reaches: 127.0.0.0/8, ::1,
    // localhost.
    bool IsLoopback() const;
};
