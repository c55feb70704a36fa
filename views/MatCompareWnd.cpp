/*
 * Shows a few materials side by side in a table and rebuilds that table from the data file on
 * request. SetMaterials keeps the pointers and the file name, Refresh reads the records and hands
 * type, path and values to a new CMaterialComparison, and Fill turns that into cells. DropIf takes
 * materials out and goes through Refresh again. The materials are plain pointers that Refresh
 * reads each time, so the owner has to drop them here before it deletes them.
 */
#include "views/MatCompareWnd.h"

#include "database/MatData.h"
#include "database/Material.h"
#include "database/MaterialProperty.h"
#include "database/RecordValueReader.h"
#include "document/PropertyColumns.h"
#include "res/SelectionMessages.h"
#include "selection/MaterialComparison.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace
{
constexpr int DEFAULT_WIDTH = 760;
constexpr int DEFAULT_HEIGHT = 330;
// Limits for FitToTable; a larger table scrolls inside the window.
constexpr int MAX_WIDTH = 1400;
constexpr int MAX_HEIGHT = 800;
constexpr int PATH_ROW = 0;

// The modifiers must match exactly, so Shift+Escape or Ctrl+Shift+W is not a close key.
bool IsCloseKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier) ||
           (key.key() == Qt::Key_W && key.modifiers() == Qt::ControlModifier);
}
} // namespace

CMatCompareWnd::CMatCompareWnd(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false); // closing hides it; its owner deletes it
    m_pTable = new QTableWidget(this);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_pTable->setWordWrap(false);
    m_pTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pFailure = new QLabel(this);
    m_pFailure->setWordWrap(true);
    m_pFailure->hide();
    auto* layout = new QVBoxLayout(this);
    // The stretch gives the table the spare height; the label takes only what its text needs.
    layout->addWidget(m_pTable, 1);
    layout->addWidget(m_pFailure);
    resize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
}

// Defined here because deleting m_pComparison needs the complete CMaterialComparison, which the
// header only declares.
CMatCompareWnd::~CMatCompareWnd() = default;

bool CMatCompareWnd::event(QEvent* event)
{
    // Escape and Ctrl+W are this window's, before any shortcut of the program's.
    if (event->type() == QEvent::ShortcutOverride && IsCloseKey(*static_cast<QKeyEvent*>(event)))
    {
        // An accepted override makes Qt send the key as a normal key press, which keyPressEvent
        // turns into close().
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CMatCompareWnd::keyPressEvent(QKeyEvent* event)
{
    if (IsCloseKey(*event))
    {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CMatCompareWnd::SetMaterials(std::vector<const CMaterial*> materials, std::string strDataFile, int nSystem)
{
    m_materials = std::move(materials);
    m_strDataFile = std::move(strDataFile);
    // The size is measured from the filled table, so the refresh comes first. A later Refresh does
    // not fit again and keeps the size the user gave the window.
    Refresh(nSystem);
    FitToTable();
}

void CMatCompareWnd::FitToTable()
{
    // As large as the table, within the room of a screen.
    int width = m_pTable->verticalHeader()->sizeHint().width() + 2 * m_pTable->frameWidth();
    for (int column = 0; column < m_pTable->columnCount(); ++column)
        width += m_pTable->columnWidth(column);
    int height = m_pTable->horizontalHeader()->sizeHint().height() + 2 * m_pTable->frameWidth();
    for (int row = 0; row < m_pTable->rowCount(); ++row)
        height += m_pTable->rowHeight(row);
    const QMargins margins = layout()->contentsMargins();
    // A table 1500 pixels wide still gives a window of 1400.
    resize(std::min(width + margins.left() + margins.right() + 2, MAX_WIDTH),
           std::min(height + margins.top() + margins.bottom() + 2, MAX_HEIGHT));
}

void CMatCompareWnd::Refresh(int nSystem)
{
    m_nSystem = nSystem;
    CRecordValueReader reader;
    for (const CMaterial* material : m_materials)
        reader.Add(material->GetShared());
    // Keyed by the record's address, so materials that share a record find the same values.
    std::unordered_map<const CMatData*, CPropertyValues> stored;
    const bool bRead = reader.Read(m_strDataFile.c_str(), [&](const CMatData& record, const CPropertyValues& values) {
        stored.emplace(&record, values);
    }) != 0;
    m_pFailure->setText(bRead ? QString()
                              : QString::fromUtf8(msg::COMPARE_READ_FAILED) + QString::fromStdString(reader.GetFailure()));
    m_pFailure->setVisible(!bRead);
    std::vector<CComparedMaterial> compared;
    // A material whose record was not read still gets its column, with value-initialised values,
    // so column n stays material n of m_materials.
    for (const CMaterial* material : m_materials)
    {
        const auto found = stored.find(material->GetShared());
        compared.push_back({material->GetType(), material->GetPath(),
                            found != stored.end() ? found->second : CPropertyValues{}});
    }
    m_pComparison = std::make_unique<CMaterialComparison>(std::move(compared), m_nSystem);
    Fill();
}

bool CMatCompareWnd::DropIf(const std::function<bool(const CMaterial*)>& going)
{
    // When nothing was removed the file is not read again. When the last material goes, Refresh
    // still runs and leaves a table without columns.
    if (std::erase_if(m_materials, going) > 0)
        Refresh(m_nSystem);
    return !m_materials.empty();
}

bool CMatCompareWnd::Shows(const CMatData* pRecord) const
{
    for (const CMaterial* material : m_materials)
    {
        if (material->GetShared() == pRecord)
            return true;
    }
    return false;
}

void CMatCompareWnd::Fill()
{
    const CMaterialComparison& comparison = *m_pComparison;
    const std::span<const PropertyColumn> columns = PropertyColumns();
    const int materials = static_cast<int>(comparison.Materials().size());
    // Deletes the old items and header texts; the counts are set anew below.
    m_pTable->clear();
    m_pTable->setColumnCount(materials);
    m_pTable->setRowCount(1 + static_cast<int>(columns.size()));
    QStringList types;
    for (const CComparedMaterial& material : comparison.Materials())
        types.append(QString::fromUtf8(material.strType));
    m_pTable->setHorizontalHeaderLabels(types);

    // The path first, then the properties in the property sheet's order.
    QStringList titles = {QString::fromUtf8(msg::COMPARE_PATH)};
    for (const PropertyColumn& column : columns)
    {
        // The table follows the order of PropertyColumns while the comparison has its own property
        // index; FindPropertyRow leads from one to the other.
        const std::size_t property = FindPropertyRow(column.nRow);
        const std::string& unit = comparison.UnitLabel(property);
        titles.append(QString::fromUtf8(column.pszLabel) + (unit.empty() ? QString() : " " + QString::fromUtf8(unit)));
    }
    m_pTable->setVerticalHeaderLabels(titles);
    for (int n = 0; n < materials; ++n)
    {
        const auto material = static_cast<std::size_t>(n);
        m_pTable->setItem(PATH_ROW, n, new QTableWidgetItem(QString::fromUtf8(comparison.Materials()[material].strPath)));
        for (std::size_t row = 0; row < columns.size(); ++row)
        {
            const std::size_t property = FindPropertyRow(columns[row].nRow);
            auto* item = new QTableWidgetItem(QString::fromStdString(comparison.CellText(material, property)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // One row lower than its property, since row 0 holds the path: columns[0] lands in row
            // 1.
            m_pTable->setItem(static_cast<int>(row) + 1, n, item);
        }
    }
    m_pTable->resizeColumnsToContents();
    m_pTable->setCurrentItem(nullptr);
}

QString CMatCompareWnd::CellText(int row, int column) const
{
    const QTableWidgetItem* item = m_pTable->item(row, column);
    // item() gives null for a cell outside the table, which reads as an empty text.
    return item != nullptr ? item->text() : QString();
}

QString CMatCompareWnd::RowTitle(int row) const
{
    const QTableWidgetItem* item = m_pTable->verticalHeaderItem(row);
    return item != nullptr ? item->text() : QString();
}

QString CMatCompareWnd::FailureText() const
{
    return m_pFailure->text();
}
