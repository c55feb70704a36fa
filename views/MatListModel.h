#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include <array>
#include <cstdint>
#include <vector>

class CMaterial;

// The rows of the material list: one material entry per row, owned by the
// database, in the order of their type names compared byte by byte. Texts
// are made when a row is drawn, so that a category of any size fills at
// the cost of its pointers.
class CMatListModel final : public QAbstractTableModel
{
public:
    enum class Kind
    {
        Category, // type, description, last-updated time
        Search,   // type, category path, nothing
    };

    explicit CMatListModel(QObject* parent = nullptr);

    // Replaces the rows and sorts them.
    void SetRows(std::vector<CMaterial*> rows, Kind kind);
    void Clear();

    CMaterial* MaterialAt(int row) const;
    int Count() const { return static_cast<int>(m_rows.size()); }
    Kind GetKind() const { return m_kind; }
    // The text a cell shows.
    QString Text(int row, int column) const;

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
    void SortOrder();

    std::vector<CMaterial*> m_given; // the rows in the order they were given
    std::vector<std::uint32_t> m_order;
    std::vector<CMaterial*> m_rows;  // sorted
    Kind m_kind = Kind::Category;
    QIcon m_icon;
};
