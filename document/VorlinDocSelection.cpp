// The document's selection commands: Find by Property and the property
// chart, whichever view is active.
#include "document/VorlinDoc.h"

#include "database/MatDatabase.h"
#include "framework/CommandTable.h"
#include "res/ResourceIds.h"
#include "views/MatListView.h"
#include "views/SelectionCommands.h"

void CVorlinDoc::AddSelectionCommands()
{
    fw::CommandTable& commands = Commands();
    commands.Add(ID_EDIT_FIND_BY_PROPERTY, [this] { FindByProperty(*this); },
                 [this] { return GetDatabase() != nullptr && GetDatabase()->GetRoot() != nullptr; });
    commands.Add(ID_VIEW_PROPERTY_CHART, [this] { ShowPropertyChart(*this); }, [this] {
        const CMatListView* list = GetListView();
        return list != nullptr && list->GetItemCount() > 0;
    });
}
