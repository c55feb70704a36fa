#pragma once

#include <functional>
#include <string>

namespace CLI
{
class App;
}

// The arguments of vorlin-tool publish, pull and versions.
struct CPublishArgs
{
    std::string strLibrary;
    std::string strTarget;
    std::string strName;
    bool bNameGiven = false;
};

struct CPullArgs
{
    std::string strTarget;
    std::string strName;
    std::string strOutput;
    int nVersion = 0;
};

struct CVersionsArgs
{
    std::string strTarget;
    std::string strName;
    bool bJson = false;
};

// What each server command does once its arguments are parsed.
struct CServerCommandActions
{
    std::function<void(const CPublishArgs&)> publish;
    std::function<void(const CPullArgs&)> pull;
    std::function<void(const CVersionsArgs&)> versions;
};

// Registers publish, pull and versions (libraries on a PostgreSQL server)
// with their options and help. The commands themselves need the server
// client, which only vorlin-tool-server links; vorlin-tool hands them over
// to it with the same arguments.
void AddServerCommandLines(CLI::App& app, const CServerCommandActions& actions);
