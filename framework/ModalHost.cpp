/*
 * Keeps one process-wide host pointer, which Install swaps and Current reads, falling back to
 * QtModalHost.
 */
#include "framework/ModalHost.h"

#include "framework/QtModalHost.h"
#include "framework/StandardIds.h"

namespace fw
{
namespace
{

ModalHost*& InstalledHost()
{
    static ModalHost* host = nullptr;
    return host;
}

} // namespace

ModalHost& ModalHost::Current()
{
    ModalHost* host = InstalledHost();
    return host != nullptr ? *host : QtModalHost::Instance();
}

int ModalHost::RunPrintJob(PrintJob&)
{
    return ID_CANCEL;
}

ModalHost* ModalHost::Install(ModalHost* host)
{
    // Read before the overwrite so the caller can reinstall it later; null if none was installed.
    ModalHost* previous = InstalledHost();
    InstalledHost() = host;
    return previous;
}

} // namespace fw
