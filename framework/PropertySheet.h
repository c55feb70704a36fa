#pragma once

#include "framework/Window.h"

#include <QPointer>

#include <string>
#include <vector>

namespace fw
{

class PropertyPage;
class PropertySheetWindow;

// A modal window of tabbed pages with OK and Cancel (there is no Apply:
// nothing a page holds takes effect before OK). Each showing builds every
// page's window from its template and fills it (OnInitDialog); leaving a
// page validates it, and OK validates every page, keeping the sheet open on
// the first page that refuses a value. Cancel, Escape and the close box end
// it with ID_CANCEL and exchange nothing.
class PropertySheet : public Window
{
public:
    PropertySheet(std::string caption, Window* parent = nullptr, int selectPage = 0);
    // The caption from the string table.
    PropertySheet(int captionId, Window* parent = nullptr, int selectPage = 0);
    ~PropertySheet() override;
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    // The page joins the sheet as its last tab; the caller keeps it alive.
    void AddPage(PropertyPage& page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage& GetPage(int index) const { return *m_pages.at(static_cast<std::size_t>(index)); }

    // The title of the sheet's window (the caption until set).
    void SetTitle(std::string title);
    const std::string& GetTitle() const { return m_strTitle; }

    // Shows the sheet through the current modal host: ID_OK or ID_CANCEL;
    // -1 when a page has no template.
    int DoModal();

    // The open window; nullptr between showings.
    QWidget* NativeWidget() const override;

    // For modal hosts: build the window of one showing (nullptr when a page
    // has no template) and destroy it after the sheet has ended.
    PropertySheetWindow* CreateSheetWindow();
    void DestroySheetWindow();

    // The page in front while the sheet is open.
    int GetActiveIndex() const;
    // Brings a page to the front when the page in front lets itself be left.
    bool SetActivePage(int index);
    // A click on the sheet's button of that id (ID_OK, ID_CANCEL).
    void PressButton(int id);

protected:
    // OK: every page gives up its values (the page in front first); the
    // first that refuses comes to the front and the sheet stays open.
    virtual void OnOK();
    virtual void OnCancel();
    // Asked once every page has given up its values, before the sheet ends
    // with ID_OK: false keeps it open as it stands. The base agrees.
    virtual bool CanEndWithOK();

private:
    friend class PropertySheetWindow;
    void EndSheet(int result);
    bool LeavePage(int index);
    QWidget* ParentWidget() const;

    std::string m_strTitle;
    Window* m_pParentWnd;
    int m_nStartPage;
    std::vector<PropertyPage*> m_pages;
    QPointer<PropertySheetWindow> m_pWindow;
};

} // namespace fw
