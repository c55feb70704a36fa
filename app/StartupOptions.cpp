/*
 * Turns the arguments into start-up options in one pass; what it does not recognise is skipped
 * without an error.
 */
#include "app/StartupOptions.h"

#include <algorithm>
#include <cctype>

namespace
{

bool IsSwitch(const std::string& argument, const char* name)
{
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-'))
        return false;
    const std::string word = argument.substr(1);
    const std::string wanted = name;
    return std::ranges::equal(word, wanted, [](char a, char b) {
        // A plain char may be negative, which tolower does not accept, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

StartupOptions StartupOptions::Parse(const std::vector<std::string>& arguments)
{
    StartupOptions options;
    // A bare --open takes the next argument whatever it looks like, and is ignored when it comes
    // last.
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (IsSwitch(argument, "Embedding"))
            options.runEmbedded = true;
        else if (IsSwitch(argument, "Automation"))
            options.runAutomated = true;
        else if (argument == "--open" && i + 1 < arguments.size())
            options.openPath = arguments[++i];
        else if (argument.starts_with("--open="))
            options.openPath = argument.substr(7);
    }
    // Worked out after the loop, so the order of the switches does not matter.
    options.showSplash = !options.IsServer();
    return options;
}
