#include "app/ChildFrame.h"

#include "document/VorlinDoc.h"
#include "framework/CreateContext.h"
#include "framework/View.h"
#include "res/ResourceIds.h"
#include "views/MatListViewFactory.h"

#include <QLayout>
#include <QSplitter>

CChildFrame::CChildFrame() = default;

bool CChildFrame::OnCreateClient(fw::CreateContext& context)
{
    auto* document = dynamic_cast<CVorlinDoc*>(context.document);
    if (document == nullptr)
        return false;
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->setObjectName(QString::number(AFX_IDW_PANE_FIRST));
    m_wndSplitter->setChildrenCollapsible(false);
    layout()->addWidget(m_wndSplitter);

    // The tree first: it is the first view of the document's list.
    fw::View* tree = CreateView(context, m_wndSplitter);
    if (tree == nullptr)
        return false;
    fw::View* list = CreateMaterialListView(*document, m_wndSplitter);
    if (list == nullptr)
        return false;
    document->AddView(*list);
    m_wndSplitter->addWidget(tree);
    m_wndSplitter->addWidget(list);
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({TREE_PANE_WIDTH, 1 << 20});
    SetActiveView(tree);
    return true;
}
