#pragma once

#include "document/PropertyValueCache.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMaterial;
class CUnitSystem;
struct PropertyColumn;

// The rows of the material list: one material entry per row, owned by the
// database, in the order of their type names compared byte by byte until a
// column is chosen to sort by. Texts are made when a row is drawn, so that a
// category of any size fills at the cost of its pointers; the property
// columns' values are read from the data file as rows are drawn (or all of
// them, to sort by one).
class CMatListModel final : public QAbstractTableModel
{
public:
    enum class Kind
    {
        Category, // type, description, last-updated time
        Search,   // type, category path, nothing
    };

    explicit CMatListModel(QObject* parent = nullptr);

    // The first of the property columns, which follow the three columns.
    static constexpr int kFirstPropertyColumn = 3;

    // Replaces the rows and sorts them; the property values come from this
    // data file.
    void SetRows(std::vector<CMaterial*> rows, Kind kind, std::string dataFile = {});
    void Clear();

    // The eight property columns after the three, values shown in pDisplay
    // from the stored pStorage values.
    void ShowPropertyColumns(bool show);
    bool PropertyColumnsShown() const { return m_bPropertyColumns; }
    // True when they differ from the ones before.
    bool SetUnitSystems(CUnitSystem* pStorage, CUnitSystem* pDisplay);

    // Sorts by a column from now on (numbers as numbers, texts in the tree's
    // order, times as times; ties in the type names' order); -1 gives the
    // type names' byte order again. Rows keep their selection.
    void SortByColumn(int column, Qt::SortOrder order);
    int SortColumn() const { return m_nSortColumn; }
    Qt::SortOrder GetSortOrder() const { return m_sortOrder; }
    // The row of a material; -1 when it is not listed.
    int RowOf(const CMaterial* material) const;

    CMaterial* MaterialAt(int row) const;
    int Count() const { return static_cast<int>(m_rows.size()); }
    Kind GetKind() const { return m_kind; }
    // The text a cell shows; a property value with six significant digits.
    QString Text(int row, int column) const;
    // A property value exactly, as its tooltip shows it, when the cell
    // rounds it; empty otherwise and for the other columns.
    QString ExactText(int row, int column) const;

    void SetIcon(QIcon icon) { m_icon = std::move(icon); }

    // Type names compared as unsigned bytes up to the first difference or
    // terminator: upper case before lower case.
    static bool CompareTypeNames(const CMaterial* left, const CMaterial* right);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A type name's bytes as whole words, compared in the order of CompareTypeNames.
    static constexpr std::size_t kKeyWords = 3; // 24 bytes hold every 20-byte name field
    static std::array<std::uint64_t, kKeyWords> SortKey(const char* pszType);

private:
    // Sorts m_order, the positions in m_given of the rows in their order.
    void SortRows();
    void SortByTypeBytes();
    void SortByChosenColumn();
    void RebuildRows();
    // The values of a shown row, read with the rows around it.
    const CPropertyValueCache::Values* ValuesOf(int row) const;
    using PropertyFormat = std::string (*)(const PropertyColumn&, double, CUnitSystem*, CUnitSystem*);
    // A property cell's value in the display system, or empty.
    QString PropertyCellText(int row, int column, PropertyFormat format) const;

    std::vector<CMaterial*> m_given; // the rows in the order they were given
    std::vector<std::uint32_t> m_order;
    std::vector<CMaterial*> m_rows;  // sorted
    Kind m_kind = Kind::Category;
    QIcon m_icon;
    bool m_bPropertyColumns = false;
    CUnitSystem* m_pStorage = nullptr;
    CUnitSystem* m_pDisplay = nullptr;
    int m_nSortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable CPropertyValueCache m_values;
};
