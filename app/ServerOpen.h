#pragma once

#include <string>

class CVorlinApp;

// File > Open from Server...: asks for the server and the library's name,
// pulls its latest version into the local cache folder (once: a version
// never changes) and opens it read-only, the version in the title.
void OpenFromServer(CVorlinApp& app);

// Where a version of a library from a server is kept: a folder per server
// and a file name made only of safe characters, whatever the name holds.
std::string ServerCachePath(const std::string& cacheFolder, const std::string& server,
                            const std::string& name, int version);
