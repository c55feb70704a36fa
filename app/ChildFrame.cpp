#include "app/ChildFrame.h"

#include "document/VorlinDoc.h"
#include "framework/Application.h"
#include "framework/CommandTable.h"
#include "framework/CreateContext.h"
#include "framework/View.h"
#include "res/ResourceIds.h"
#include "selection/MaterialComparison.h"
#include "views/MatListView.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSplitter>

#include <algorithm>

namespace
{

const QString kTreePaneKey = QStringLiteral("Layout/TreePaneWidth");

std::unique_ptr<QSettings> Settings()
{
    fw::Application* application = fw::Application::Instance();
    return application != nullptr && !application->RegistryKey().empty() ? application->OpenSettings() : nullptr;
}

// The tree pane's width as the user last dragged it, else the first width.
int TreePaneWidth()
{
    const std::unique_ptr<QSettings> settings = Settings();
    const int width = settings ? settings->value(kTreePaneKey, 0).toInt() : 0;
    return width > 0 ? width : CChildFrame::TREE_PANE_WIDTH;
}

} // namespace

CChildFrame::CChildFrame()
{
    Commands().Add(ID_VIEW_PROPERTY_CHART, [this] {
        if (m_pList != nullptr)
            m_pList->ShowChart();
    }, [this] { return m_pList != nullptr && m_pList->GetItemCount() > 0; });
    Commands().Add(ID_EDIT_COMPARE, [this] {
        if (m_pList != nullptr)
            m_pList->ShowCompare();
    }, [this] {
        if (m_pList == nullptr)
            return false;
        const int count = m_pList->SelectedCount(static_cast<int>(CMaterialComparison::MAX_MATERIALS));
        return count >= static_cast<int>(CMaterialComparison::MIN_MATERIALS) &&
               count <= static_cast<int>(CMaterialComparison::MAX_MATERIALS);
    });
}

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
    auto* list = new CMatListView(m_wndSplitter); // owned by the splitter
    m_pList = list;
    document->AddView(*list);
    m_wndSplitter->addWidget(tree);
    m_wndSplitter->addWidget(list);
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({TreePaneWidth(), 1 << 20});
    // Where the user drags the bar is where the next window's bar starts.
    connect(m_wndSplitter, &QSplitter::splitterMoved, this, [](int position) {
        if (const std::unique_ptr<QSettings> settings = Settings())
            settings->setValue(kTreePaneKey, position);
    });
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
