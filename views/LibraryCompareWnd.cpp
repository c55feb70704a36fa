/*
 * Shows the differences between two library snapshots as a flat list whose lines can lead to
 * materials. SetOldLibrary must supply the old side first; Compare then snapshots the open
 * library, computes the difference and has Fill turn it into lines. Each line stores an index into
 * the new snapshot's entries, or -1, and MaterialOf turns that index back into a material. The
 * flag m_bCurrent guards that step: Forget clears it, and only a successful Compare sets it again.
 */
#include "views/LibraryCompareWnd.h"

#include "database/MatDatabase.h"
#include "database/MaterialProperty.h"
#include "res/LibraryCompareMessages.h"
#include "selection/LibraryDiff.h"
#include "units/NumberText.h"
#include "units/UnitConversion.h"
#include "units/UnitSystemSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
constexpr int DEFAULT_WIDTH = 640;
constexpr int DEFAULT_HEIGHT = 420;
constexpr int ENTRY_ROLE = Qt::UserRole;  // the new side's entry index, or -1
const QString DETAIL_INDENT = QStringLiteral("  ");

// Modifiers must match exactly, so Ctrl+Shift+W isn't taken as a close key.
bool IsCloseKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) ||
           (key.key() == Qt::Key_W && key.modifiers() == Qt::ControlModifier);
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Stored values as the open library's unit system shows them, and their units.
class CShownValue
{
public:
    // A system number outside 0 to 4 falls back to system 0, the one stored values are converted
    // from.
    explicit CShownValue(int nSystem) : m_pTo(m_systems.Get(nSystem >= 0 && nSystem <= 4 ? nSystem : 0)) {}

    // Properties without a quantity are shown as stored; the others are converted from system 0.
    // nProperty must be a valid index into MATERIAL_PROPERTIES.
    QString Number(std::size_t nProperty, double dStored) const
    {
        const int nSlot = MATERIAL_PROPERTIES[nProperty].nSlot;
        const double dShown =
            nSlot == NO_QUANTITY ? dStored : ConvertQuantityValue(m_systems.Get(0), m_pTo, nSlot, dStored, nullptr);
        return Text(ShortestText(dShown));
    }
    // Empty when the property has no quantity or its quantity has no label, which Fill takes as a
    // sign to add no unit.
    QString Label(std::size_t nProperty) const
    {
        const int nSlot = MATERIAL_PROPERTIES[nProperty].nSlot;
        const char* pszLabel = nSlot == NO_QUANTITY ? nullptr : GetQuantityLabel(m_pTo, nSlot);
        return pszLabel != nullptr ? QString::fromUtf8(pszLabel) : QString();
    }

private:
    // Must stay declared before m_pTo, which the constructor initialises from it.
    CUnitSystemSet m_systems;
    CUnitSystem* m_pTo;
};
} // namespace

CLibraryCompareWnd::CLibraryCompareWnd(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false); // closing hides it; its owner deletes it
    m_pList = new QTreeWidget(this);
    m_pList->setHeaderHidden(true);
    m_pList->setColumnCount(1);
    // All lines are top-level items, so there is nothing to expand; details are set off by blanks
    // in their text.
    m_pList->setRootIsDecorated(false);
    m_pList->setItemsExpandable(false);
    m_pList->setUniformRowHeights(true);
    // The column grows with its longest line and isn't stretched, so long paths can be scrolled to
    // instead of being cut short.
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pList->header()->setStretchLastSection(false);
    m_pSame = new QLabel(QString::fromUtf8(msg::LIBRARY_COMPARE_SAME), this);
    m_pSame->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pSame);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    // Lines that lead nowhere are ignored, among them removed materials, categories and every line
    // after Forget.
    connect(m_pList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const CMaterial* material = MaterialOf(item);
        if (material != nullptr && m_onOpenMaterial)
            m_onOpenMaterial(material);
    });
}

CLibraryCompareWnd::~CLibraryCompareWnd() = default;

// Accepting the override makes Qt deliver the key as an ordinary key press, which keyPressEvent
// then answers by closing.
bool CLibraryCompareWnd::event(QEvent* event)
{
    // Escape and Ctrl+W are this window's, before any shortcut of the program's.
    if (event->type() == QEvent::ShortcutOverride && IsCloseKey(*static_cast<QKeyEvent*>(event)))
    {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CLibraryCompareWnd::keyPressEvent(QKeyEvent* event)
{
    if (IsCloseKey(*event))
    {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The list and the caption stay as they were until the next Compare.
void CLibraryCompareWnd::SetOldLibrary(CLibrarySnapshot oldLibrary, std::string strName)
{
    m_old = std::move(oldLibrary);
    m_strOldName = std::move(strName);
}

// On failure the previous lines stay visible but lead nowhere, because Forget has already run and
// m_bCurrent isn't set again.
bool CLibraryCompareWnd::Compare(const CMatDatabase& library, const std::string& strName, std::string& strFailure)
{
    // Must come before m_new is replaced: the indices in the old lines belong to the old snapshot.
    Forget();
    m_new = CLibrarySnapshot();
    if (!CLibrarySnapshot::Read(library, m_new, strFailure))
        return false;
    m_bCurrent = true;
    // Both names go in with one arg call, so a name that itself contains %2 isn't taken for a
    // place marker.
    setWindowTitle(QString::fromUtf8(msg::LIBRARY_COMPARE_TITLE).arg(Text(m_strOldName), Text(strName)));
    // The old side comes first; swapping the two would list additions as removals.
    Fill(CLibraryDiff::Compare(m_old, m_new), library.GetUnitSystem());
    return true;
}

void CLibraryCompareWnd::Forget()
{
    m_bCurrent = false;
}

// The default of -1 for nNewEntry marks a line that leads to no material.
QTreeWidgetItem* CLibraryCompareWnd::AddLine(const QString& text, std::int32_t nNewEntry)
{
    auto* item = new QTreeWidgetItem(m_pList, {text}); // owned by the list
    item->setData(0, ENTRY_ROLE, nNewEntry);
    return item;
}

// Lines appear in the order they are added here. nSystem affects only the numbers and units of
// changed values.
void CLibraryCompareWnd::Fill(const CLibraryDiff& diff, int nSystem)
{
    m_pList->clear();
    for (const CLibraryDiff::CCategoryChange& category : diff.m_addedCategories)
        AddLine(QString::fromUtf8(msg::LIBRARY_COMPARE_ADDED_CATEGORY).arg(Text(category.strPath)));
    for (const CLibraryDiff::CCategoryChange& category : diff.m_removedCategories)
        AddLine(QString::fromUtf8(msg::LIBRARY_COMPARE_REMOVED_CATEGORY).arg(Text(category.strPath)));
    for (const CLibraryDiff::CEntryChange& entry : diff.m_addedMaterials)
        AddLine(QString::fromUtf8(msg::LIBRARY_COMPARE_ADDED).arg(Text(entry.strType), Text(entry.strPath)),
                entry.nEntry);
    for (const CLibraryDiff::CEntryChange& entry : diff.m_removedMaterials)
        AddLine(QString::fromUtf8(msg::LIBRARY_COMPARE_REMOVED).arg(Text(entry.strType), Text(entry.strPath)));
    for (const CLibraryDiff::CMove& move : diff.m_moved)
        AddLine(QString::fromUtf8(msg::LIBRARY_COMPARE_MOVED)
                    .arg(Text(move.strType), Text(move.strFrom), Text(move.strTo)),
                move.nNewEntry);
    const CShownValue shown(nSystem);
    for (const CLibraryDiff::CRecordChange& change : diff.m_changed)
    {
        QStringList paths;
        for (const std::string& path : change.memberPaths)
            paths.append(Text(path));
        // The line leads to the member it names first.
        const std::int32_t nFirst = change.members.empty() ? -1 : change.members.front();
        AddLine(QString::fromUtf8(msg::LIBRARY_COMPARE_CHANGED)
                    .arg(Text(change.strType), paths.join(QString::fromUtf8(msg::LIBRARY_COMPARE_MEMBER_SEPARATOR))),
                nFirst);
        // The details lead where their line does, or to the member they name.
        for (const CLibraryDiff::CDescriptionChange& description : change.descriptions)
            AddLine(DETAIL_INDENT + QString::fromUtf8(msg::LIBRARY_COMPARE_DESCRIPTION)
                                        .arg(Text(description.strPath), Text(description.strOld),
                                             Text(description.strNew)),
                    description.nNewEntry);
        for (const CLibraryDiff::CValueChange& value : change.values)
        {
            QString text = DETAIL_INDENT + QString::fromUtf8(msg::LIBRARY_COMPARE_VALUE)
                                               .arg(QString::fromUtf8(MATERIAL_PROPERTIES[value.nProperty].pszTitle),
                                                    shown.Number(value.nProperty, value.dOld),
                                                    shown.Number(value.nProperty, value.dNew));
            // The unit is added once, after both numbers, since old and new are converted to the
            // same system.
            if (!shown.Label(value.nProperty).isEmpty())
                text += ' ' + shown.Label(value.nProperty);
            AddLine(text, nFirst);
        }
    }
    // The label appears under the empty list when nothing differs, so the window isn't simply
    // blank.
    m_pSame->setVisible(diff.IsEmpty());
}

std::vector<std::string> CLibraryCompareWnd::Lines() const
{
    std::vector<std::string> lines;
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
        lines.push_back(m_pList->topLevelItem(row)->text(0).toStdString());
    return lines;
}

// Returns nullptr for no item, for lines made out of date by Forget, and for an index outside the
// snapshot's entries. The pointer is the open library's own, so it must not be kept past a change
// to that library.
const CMaterial* CLibraryCompareWnd::MaterialOf(const QTreeWidgetItem* item) const
{
    if (item == nullptr || !m_bCurrent)
        return nullptr;
    const int nEntry = item->data(0, ENTRY_ROLE).toInt();
    if (nEntry < 0 || static_cast<std::size_t>(nEntry) >= m_new.m_entries.size())
        return nullptr;
    return m_new.m_entries[static_cast<std::size_t>(nEntry)].pSource;
}
