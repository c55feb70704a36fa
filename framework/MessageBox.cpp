/*
 * Passes the text to the current modal host under a title loaded on each call.
 */
#include "framework/MessageBox.h"

#include "framework/ModalHost.h"
#include "framework/ResourceModule.h"
#include "framework/StandardIds.h"

namespace fw
{

int ShowMessageBox(const std::string& text)
{
    return ModalHost::Current().ShowMessage(ResourceModule::LoadText(IDS_APP_TITLE), text);
}

} // namespace fw
