#include "views/MatTreeView.h"

#include "document/VorlinDoc.h"

CMatTreeView::CMatTreeView(QWidget* parent) : fw::View(parent)
{
}

CMatTreeView::~CMatTreeView() = default;

CVorlinDoc* CMatTreeView::GetDocument() const
{
    return dynamic_cast<CVorlinDoc*>(fw::View::GetDocument());
}

void CMatTreeView::FillTree(CMatDatabase*)
{
}

void CMatTreeView::DeleteAllItems()
{
}
