#pragma once

#include <QAbstractTableModel>
#include <QIcon>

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

private:
    std::vector<CMaterial*> m_rows;
    Kind m_kind = Kind::Category;
    QIcon m_icon;
};
