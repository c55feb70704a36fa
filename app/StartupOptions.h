#pragma once

#include <string>
#include <vector>

// What the command line asks of start-up. "/Embedding" and "/Automation"
// (or with a leading '-', any case) start the program as a server: no splash
// and the main frame stays hidden. "--open FILE" opens a library once the
// program runs. A bare file name is ignored.
struct StartupOptions
{
    bool showSplash = true;
    bool runEmbedded = false;
    bool runAutomated = false;
    std::string openPath;

    bool IsServer() const { return runEmbedded || runAutomated; }

    // The arguments after the program's name.
    static StartupOptions Parse(const std::vector<std::string>& arguments);
};
