#include "views/MatListViewFactory.h"

#include "views/MatListView.h"

fw::View* CreateMaterialListView(CVorlinDoc&, QWidget* parent)
{
    return new CMatListView(parent); // the frame's widget tree owns it
}
