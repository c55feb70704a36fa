#pragma once

#include <string>

class CVorlinDoc;

// File > Publish...: asks for the server and the name, then publishes the
// library as it is saved on disk as the next version of that name.
void PublishToServer(CVorlinDoc& document);

// The server address last typed into Publish or Open from Server, offered
// again by both for the rest of the run.
std::string& RememberedServerAddress();
