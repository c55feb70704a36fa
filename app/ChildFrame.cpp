#include "app/ChildFrame.h"

#include "document/VorlinDoc.h"
#include "framework/CreateContext.h"
#include "framework/View.h"
#include "res/ResourceIds.h"
#include "views/MatListViewFactory.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>

#include <algorithm>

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

void CChildFrame::showEvent(QShowEvent* event)
{
    fw::ChildFrame::showEvent(event);
    if (m_bPlaced)
        return;
    m_bPlaced = true;
    // A window made while the main frame was still hidden (a library opened
    // on the command line) was sized from an area not yet laid out; now it
    // takes most of the area, as every new document window does.
    QMdiSubWindow* window = SubWindow();
    if (window == nullptr || window->mdiArea() == nullptr || window->isMaximized())
        return;
    const QSize area = window->mdiArea()->viewport()->size();
    const QSize wanted(std::max(area.width() * 3 / 4, 320), std::max(area.height() * 3 / 4, 200));
    window->resize(window->size().expandedTo(wanted));
}
