#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTabWidget;

class QKeyEvent;

namespace fw
{

class DialogWindow;
class PropertySheet;

// The window of one showing of a PropertySheet: the pages' windows as tabs
// above an OK and a Cancel button. It passes tab changes, the buttons, Enter,
// Escape and the close box on to the sheet; the sheet decides when it ends.
class PropertySheetWindow final : public QDialog
{
public:
    PropertySheetWindow(PropertySheet& owner, QWidget* parent);
    ~PropertySheetWindow() override;

    // Adds a page's window as the next tab, captioned with its template's caption.
    void AddPageWindow(DialogWindow& page);
    int PageCount() const;
    DialogWindow* PageWindow(int index) const;
    int CurrentIndex() const;
    // Brings a tab to the front as a click on it would (the page in front is asked first).
    void ClickTab(int index);
    // Brings a tab to the front without asking anyone.
    void ShowTab(int index);
    std::vector<std::string> TabTexts() const;
    // The sheet's buttons: ID_OK and ID_CANCEL; nullptr for other ids.
    QPushButton* Button(int id) const;
    std::vector<std::string> ButtonTexts() const;

    bool IsEnded() const { return m_bEnded; }
    // Before the pages' windows go: tab changes are no longer passed on.
    void DetachPages();

    void done(int result) override;
    void reject() override;
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTabChanged(int index);
    // Whether the object is the sheet's window or a widget inside it.
    bool IsInSheet(QObject* watched) const;
    // +1 or -1 for a key that turns the pages, else 0.
    static int PageStep(const QKeyEvent& key);
    void TurnPage(int step);

    PropertySheet& m_owner;
    QTabWidget* m_pTabs;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    std::vector<DialogWindow*> m_pages;
    int m_nShownTab = 0;
    bool m_bSwitching = false;
    bool m_bEnded = false;
};

} // namespace fw
