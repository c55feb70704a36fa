#include "framework/PropertySheetWindow.h"

#include "framework/DialogWindow.h"
#include "framework/PropertySheet.h"
#include "framework/StandardIds.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fw
{

PropertySheetWindow::PropertySheetWindow(PropertySheet& owner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_owner(owner),
      m_pTabs(new QTabWidget(this)),
      m_pOk(new QPushButton(QStringLiteral("OK"), this)),
      m_pCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QString::fromStdString(owner.GetTitle()));
    setSizeGripEnabled(false);
    m_pOk->setDefault(true);
    m_pOk->setAutoDefault(true);
    m_pCancel->setAutoDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addLayout(buttons);
    // The sheet is as large as its largest page and no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pOk, &QPushButton::clicked, this, [this] {
        if (!m_bEnded)
            m_owner.OnOK();
    });
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        if (!m_bEnded)
            m_owner.OnCancel();
    });
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    // Filters installed last see events first.
    qApp->installEventFilter(this);
}

PropertySheetWindow::~PropertySheetWindow()
{
    qApp->removeEventFilter(this);
}

void PropertySheetWindow::AddPageWindow(DialogWindow& page)
{
    m_bSwitching = true; // the first tab added becomes current without a page to leave
    m_pTabs->addTab(&page, QString::fromUtf8(page.Template().caption));
    m_bSwitching = false;
    // Enter and Escape reach the page window before they could reach the sheet.
    page.installEventFilter(this);
    m_pages.push_back(&page);
    m_nShownTab = m_pTabs->currentIndex();
}

int PropertySheetWindow::PageCount() const
{
    return static_cast<int>(m_pages.size());
}

DialogWindow* PropertySheetWindow::PageWindow(int index) const
{
    if (index < 0 || index >= PageCount())
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)];
}

int PropertySheetWindow::CurrentIndex() const
{
    return m_pTabs->currentIndex();
}

void PropertySheetWindow::ClickTab(int index)
{
    m_pTabs->setCurrentIndex(index);
}

void PropertySheetWindow::ShowTab(int index)
{
    m_bSwitching = true;
    m_pTabs->setCurrentIndex(index);
    m_nShownTab = m_pTabs->currentIndex();
    m_bSwitching = false;
}

std::vector<std::string> PropertySheetWindow::TabTexts() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < m_pTabs->count(); ++i)
        texts.push_back(m_pTabs->tabText(i).toStdString());
    return texts;
}

QPushButton* PropertySheetWindow::Button(int id) const
{
    if (id == ID_OK)
        return m_pOk;
    if (id == ID_CANCEL)
        return m_pCancel;
    return nullptr;
}

std::vector<std::string> PropertySheetWindow::ButtonTexts() const
{
    std::vector<std::string> texts;
    for (const QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        texts.push_back(button->text().toStdString());
    return texts;
}

void PropertySheetWindow::DetachPages()
{
    disconnect(m_pTabs, &QTabWidget::currentChanged, this, nullptr);
    for (DialogWindow* page : m_pages)
        page->removeEventFilter(this);
    m_pages.clear();
}

void PropertySheetWindow::done(int result)
{
    m_bEnded = true;
    QDialog::done(result);
}

void PropertySheetWindow::reject()
{
    if (!m_bEnded)
        m_owner.OnCancel();
}

void PropertySheetWindow::accept()
{
    if (!m_bEnded)
        m_owner.OnOK();
}

bool PropertySheetWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The keys that turn the pages are the sheet's, before the document
    // windows' area (which takes Ctrl+Tab for itself) sees them.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && !m_bEnded)
    {
        const int step = PageStep(*static_cast<QKeyEvent*>(event));
        if (step != 0 && IsInSheet(watched))
        {
            if (event->type() == QEvent::KeyPress)
                TurnPage(step);
            event->accept();
            return true;
        }
    }
    // Enter and Escape within the sheet's own window; a window it opens
    // (a question asked on OK) answers them itself.
    if (event->type() == QEvent::KeyPress && !m_bEnded && IsInSheet(watched))
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        {
            m_owner.OnOK();
            return true;
        }
        if (plain && key->key() == Qt::Key_Escape)
        {
            m_owner.OnCancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool PropertySheetWindow::IsInSheet(QObject* watched) const
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && (widget == this || isAncestorOf(widget));
}

int PropertySheetWindow::PageStep(const QKeyEvent& key)
{
    // Ctrl+Tab and Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and
    // Ctrl+PageUp to the one before, wherever the focus is in the sheet.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_PageDown))
        return 1;
    if ((modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key.key() == Qt::Key_Backtab) ||
        (modifiers == Qt::ControlModifier && key.key() == Qt::Key_PageUp))
        return -1;
    return 0;
}

void PropertySheetWindow::TurnPage(int step)
{
    const int count = m_pTabs->count();
    if (count > 1)
        m_pTabs->setCurrentIndex((m_pTabs->currentIndex() + step + count) % count);
}

void PropertySheetWindow::OnTabChanged(int index)
{
    if (m_bSwitching || index == m_nShownTab)
        return;
    // The page left must give up its values first; one that refuses comes back.
    if (!m_owner.LeavePage(m_nShownTab))
    {
        ShowTab(m_nShownTab);
        return;
    }
    m_nShownTab = index;
    if (DialogWindow* page = PageWindow(index))
        page->FocusFirstTabStop();
}

} // namespace fw
