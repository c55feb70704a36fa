/*
 * Runs pages that it does not own as the tabs of one modal window. DoModal hands the sheet to the
 * modal host, which builds the window with CreateSheetWindow, runs it and then calls
 * DestroySheetWindow. While it is open, the window reports back through OnOK, OnCancel and
 * LeavePage, and EndSheet closes it. m_pWindow is a QPointer, so it turns null by itself when the
 * window is deleted, even by its Qt parent.
 */
#include "framework/PropertySheet.h"

#include "framework/DialogFont.h"
#include "framework/DialogWindow.h"
#include "framework/ModalHost.h"
#include "framework/PropertyPage.h"
#include "framework/PropertySheetWindow.h"
#include "framework/ResourceModule.h"
#include "framework/StandardIds.h"

#include <QPushButton>

namespace fw
{

PropertySheet::PropertySheet(std::string caption, Window* parent, int selectPage)
    : m_strTitle(std::move(caption)), m_pParentWnd(parent), m_nStartPage(selectPage)
{
}

PropertySheet::PropertySheet(int captionId, Window* parent, int selectPage)
    : PropertySheet(ResourceModule::LoadText(captionId), parent, selectPage)
{
}

PropertySheet::~PropertySheet()
{
    // Pages that are members of a derived sheet are gone by now, and their
    // windows with them; only the sheet's own window may be left.
    delete m_pWindow.data();
}

void PropertySheet::AddPage(PropertyPage& page)
{
    page.m_pSheet = this;
    m_pages.push_back(&page);
}

void PropertySheet::SetTitle(std::string title)
{
    m_strTitle = std::move(title);
    if (m_pWindow)
        m_pWindow->setWindowTitle(QString::fromStdString(m_strTitle));
}

int PropertySheet::DoModal()
{
    return ModalHost::Current().RunPropertySheet(*this);
}

QWidget* PropertySheet::NativeWidget() const
{
    return m_pWindow.data();
}

PropertySheetWindow* PropertySheet::CreateSheetWindow()
{
    // All templates are checked before anything is torn down or built; the font lookup below
    // relies on this when it dereferences the first one.
    for (const PropertyPage* page : m_pages)
    {
        if (ResourceModule::FindDialog(page->TemplateId()) == nullptr)
            return nullptr;
    }
    DestroySheetWindow();
    m_pWindow = new PropertySheetWindow(*this, ParentWidget());
    if (!m_pages.empty())
    {
        // The buttons and tabs speak in the pages' font.
        const DialogTemplate* first = ResourceModule::FindDialog(m_pages.front()->TemplateId());
        m_pWindow->setFont(DialogFont(first->fontName, first->pointSize));
    }
    for (PropertyPage* page : m_pages)
    {
        // The page builds its window inside this parent, so it must be set before
        // CreateDialogWindow.
        page->m_parent.m_pWidget = m_pWindow.data();
        if (DialogWindow* window = page->CreateDialogWindow())
            m_pWindow->AddPageWindow(*window);
    }
    // With three pages a start page of 2 is kept, while 3 or -1 falls back to 0.
    const int start = m_nStartPage >= 0 && m_nStartPage < GetPageCount() ? m_nStartPage : 0;
    m_pWindow->ShowTab(start);
    if (DialogWindow* page = m_pWindow->PageWindow(start))
        page->FocusFirstTabStop();
    return m_pWindow.data();
}

void PropertySheet::DestroySheetWindow()
{
    // Tab changes are cut off first, because removing the page windows would otherwise set off
    // validation. The pages' windows then go before the sheet's window that contains them.
    if (m_pWindow)
        m_pWindow->DetachPages();
    for (PropertyPage* page : m_pages)
    {
        page->DestroyDialogWindow();
        page->m_parent.m_pWidget = nullptr;
    }
    delete m_pWindow.data();
}

int PropertySheet::GetActiveIndex() const
{
    return m_pWindow ? m_pWindow->CurrentIndex() : -1;
}

bool PropertySheet::SetActivePage(int index)
{
    if (!m_pWindow || index < 0 || index >= m_pWindow->PageCount())
        return false;
    m_pWindow->ClickTab(index);
    // The page in front may refuse to be left, so success is read from the tab that is actually
    // showing.
    return m_pWindow->CurrentIndex() == index;
}

void PropertySheet::PressButton(int id)
{
    if (!m_pWindow || m_pWindow->IsEnded())
        return;
    if (QPushButton* button = m_pWindow->Button(id))
        button->click();
}

void PropertySheet::OnOK()
{
    if (!m_pWindow)
        return;
    // The active page is asked first and skipped in the loop, so it is not validated twice. If it
    // refuses, it is already in front.
    const int active = m_pWindow->CurrentIndex();
    if (!LeavePage(active))
        return;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        if (i != active && !LeavePage(i))
        {
            // ShowTab switches without asking; ClickTab would validate the active page a second
            // time.
            m_pWindow->ShowTab(i);
            return;
        }
    }
    if (CanEndWithOK())
        EndSheet(ID_OK);
}

bool PropertySheet::CanEndWithOK()
{
    return true;
}

void PropertySheet::OnCancel()
{
    EndSheet(ID_CANCEL);
}

void PropertySheet::EndSheet(int result)
{
    if (m_pWindow)
        m_pWindow->done(result);
}

bool PropertySheet::LeavePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return true;
    PropertyPage& page = GetPage(index);
    // A page without a window has no controls to read, so it counts as agreeing.
    return page.NativeWidget() == nullptr || page.OnKillActive();
}

QWidget* PropertySheet::ParentWidget() const
{
    return m_pParentWnd != nullptr ? m_pParentWnd->NativeWidget() : nullptr;
}

} // namespace fw
