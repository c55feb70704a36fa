#pragma once

// Threads: the thread of the connection given.

#include "selection/LibrarySnapshot.h"

#include <string>

class CServerConnection;

// One published version of a library read into memory, in one snapshot of
// the server: its tree, its texts as a pull would store them, and the
// values of its records. nVersion 0 reads the latest. Throws CServerError
// when the version is not there or not whole.
CLibrarySnapshot ReadVersionSnapshot(CServerConnection& connection, const std::string& strName, int nVersion);
