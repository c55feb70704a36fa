/*
 * Shows one HTML help file beside a contents tree and a searchable index, both drawn from the
 * headings in the same text. Load hands the text to the browser and parses it with ReadSections,
 * whose two lists FillContents and FillIndex then copy into the widgets. Tree and list items carry
 * their section's anchor as data, so a click, an activation or Return in the search line ends in
 * ShowSection. That method scrolls only to anchors the parser found.
 */
#include "framework/HelpWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace fw
{
namespace
{

// The data role under which tree and list items hold their section's anchor.
constexpr int kAnchorRole = Qt::UserRole;

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    resize(820, 560);
    auto* splitter = new QSplitter(this);
    m_pTabs = new QTabWidget(splitter);

    m_pContentsTree = new QTreeWidget(m_pTabs);
    m_pContentsTree->setHeaderHidden(true);
    m_pTabs->addTab(m_pContentsTree, tr("Contents"));

    auto* indexPage = new QWidget(m_pTabs);
    auto* indexLayout = new QVBoxLayout(indexPage);
    m_pIndexSearch = new QLineEdit(indexPage);
    m_pIndexList = new QListWidget(indexPage);
    indexLayout->addWidget(m_pIndexSearch);
    indexLayout->addWidget(m_pIndexList);
    m_pTabs->addTab(indexPage, tr("Index"));

    m_pBrowser = new QTextBrowser(splitter);
    m_pBrowser->setOpenExternalLinks(false);
    // Index 1 is the browser, which is favoured when the window grows; the sizes below are just
    // the starting split.
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({220, 600});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);


    // Activation covers the keyboard and itemClicked the single mouse click. Where one gesture
    // raises both, the second merely scrolls to the same anchor again.
    connect(m_pContentsTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { ShowSection(item->data(0, kAnchorRole).toString().toStdString()); });
    connect(m_pContentsTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ShowSection(item->data(0, kAnchorRole).toString().toStdString()); });
    connect(m_pIndexList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowSection(item->data(kAnchorRole).toString().toStdString()); });
    connect(m_pIndexList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowSection(item->data(kAnchorRole).toString().toStdString()); });
    // textEdited reports the user's typing, not text set by the program.
    connect(m_pIndexSearch, &QLineEdit::textEdited, this, [this](const QString& typed) { OnIndexTyped(typed); });
    // On the index, typing goes to its search line at once.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this, indexPage](int) {
        if (m_pTabs->currentWidget() == indexPage)
            m_pIndexSearch->setFocus(Qt::OtherFocusReason);
    });
    connect(m_pIndexSearch, &QLineEdit::returnPressed, this, [this] {
        // The current item is the row that typing selected last; with no current row, Return does
        // nothing.
        if (QListWidgetItem* item = m_pIndexList->currentItem())
            ShowSection(item->data(kAnchorRole).toString().toStdString());
    });
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape and Ctrl+W close it, as they close other help windows.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_W && modifiers == Qt::ControlModifier))
    {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::Load(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // Failing here leaves the help shown before untouched, as nothing has been changed yet.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString html = QString::fromUtf8(file.readAll());
    m_strPath = path;
    // setHtml gets bare text without a location, so relative pictures and links need the file's
    // folder as search path, set before the text is laid out.
    m_pBrowser->setSearchPaths({QFileInfo(file).absolutePath()});
    m_pBrowser->setHtml(html);
    // The two fill steps read the lists made here, so this comes first.
    ReadSections(html);
    FillContents();
    FillIndex();
    setWindowTitle(m_pBrowser->documentTitle());
    return true;
}

bool HelpWindow::ShowSection(const std::string& anchor)
{
    // Each section the parser found has an entry in m_contents, so this one list answers for index
    // terms too.
    const bool known = std::ranges::any_of(m_contents, [&anchor](const Entry& entry) { return entry.anchor == anchor; });
    if (!known)
        return false;
    m_pBrowser->scrollToAnchor(QString::fromStdString(anchor));
    return true;
}

std::string HelpWindow::FindIndexTerm(const std::string& typed) const
{
    // Blank input is a prefix of everything and yields the first term's anchor; no match yields an
    // empty string.
    const QString prefix = QString::fromStdString(typed).trimmed();
    for (const Entry& entry : m_index)
    {
        if (QString::fromStdString(entry.text).startsWith(prefix, Qt::CaseInsensitive))
            return entry.anchor;
    }
    return {};
}

void HelpWindow::ReadSections(const QString& html)
{
    m_contents.clear();
    m_index.clear();
    // Group 1 is the level, 2 the anchor, 3 the optional index terms and 4 the heading. The \1
    // asks for a closing tag of the same level, and the dot option lets a heading run over several
    // lines.
    static const QRegularExpression heading(
        QStringLiteral(R"re(<h([12])[^>]*>\s*<a\s+name="([^"]+)"(?:\s+title="([^"]*)")?\s*>\s*</a>(.*?)</h\1>)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (auto match = heading.globalMatch(html); match.hasNext();)
    {
        const QRegularExpressionMatch found = match.next();
        const std::string anchor = found.captured(2).toStdString();
        // Markup inside the heading is dropped and white space collapsed, so "<b>Open</b>  file"
        // becomes "Open file".
        const QString text = found.captured(4).remove(tags).simplified();
        m_contents.push_back({found.captured(1).toInt(), anchor, text.toStdString()});
        // The heading is an index term as well: a section "Sorting" with the title "order;
        // ranking" gives one contents entry and three index entries, all with the same anchor. The
        // index is flat, so its level is fixed.
        m_index.push_back({2, anchor, text.toStdString()});
        for (const QString& term : found.captured(3).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            m_index.push_back({2, anchor, term.simplified().toStdString()});
    }
    // A stable sort keeps equal terms in document order, so a search finds the earlier section
    // first.
    std::ranges::stable_sort(m_index, [](const Entry& a, const Entry& b) {
        return QString::fromStdString(a.text).compare(QString::fromStdString(b.text), Qt::CaseInsensitive) < 0;
    });
}

void HelpWindow::FillContents()
{
    m_pContentsTree->clear();
    QTreeWidgetItem* chapter = nullptr;
    for (const Entry& entry : m_contents)
    {
        // A level 2 heading before the first chapter has no parent to go under and becomes a
        // top-level item.
        auto* item = entry.level == 1 || chapter == nullptr ? new QTreeWidgetItem(m_pContentsTree)
                                                            : new QTreeWidgetItem(chapter);
        if (entry.level == 1)
            chapter = item;
        item->setText(0, QString::fromStdString(entry.text));
        item->setData(0, kAnchorRole, QString::fromStdString(entry.anchor));
    }
    m_pContentsTree->expandAll();
}

void HelpWindow::FillIndex()
{
    m_pIndexList->clear();
    for (const Entry& entry : m_index)
    {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.text), m_pIndexList);
        item->setData(kAnchorRole, QString::fromStdString(entry.anchor));
    }
}

void HelpWindow::OnIndexTyped(const QString& typed)
{
    for (int row = 0; row < m_pIndexList->count(); ++row)
    {
        // The same prefix rule as FindIndexTerm. It only selects the row; the section is shown on
        // Return or a click. Without a match the old selection stays.
        if (m_pIndexList->item(row)->text().startsWith(typed.trimmed(), Qt::CaseInsensitive))
        {
            m_pIndexList->setCurrentRow(row);
            return;
        }
    }
}

} // namespace fw
