#include "views/MatListModel.h"

#include "database/Material.h"

#include <QColor>

#include <algorithm>
#include <cstring>

namespace
{

const char* const kColumnTitles[] = {"Mat. Types", "Descriptions", "Last Updated"};
constexpr int kColumnCount = 3;

} // namespace

CMatListModel::CMatListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

bool CMatListModel::CompareTypeNames(const CMaterial* left, const CMaterial* right)
{
    // strcmp compares as unsigned char.
    return std::strcmp(left->m_szType, right->m_szType) < 0;
}

void CMatListModel::SetRows(std::vector<CMaterial*> rows, Kind kind)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_kind = kind;
    std::sort(m_rows.begin(), m_rows.end(), CompareTypeNames);
    endResetModel();
}

void CMatListModel::Clear()
{
    SetRows({}, m_kind);
}

CMaterial* CMatListModel::MaterialAt(int row) const
{
    if (row < 0 || row >= Count())
        return nullptr;
    return m_rows[static_cast<std::size_t>(row)];
}

QString CMatListModel::Text(int row, int column) const
{
    const CMaterial* material = MaterialAt(row);
    if (material == nullptr)
        return {};
    switch (column)
    {
    case 0:
        return QString::fromUtf8(material->m_szType);
    case 1:
        return QString::fromUtf8(m_kind == Kind::Category ? material->m_szDescription : material->m_szPath);
    case 2:
        if (m_kind == Kind::Category && material->GetTime() != nullptr)
            return QString::fromStdString(material->GetTime()->FormatListTime());
        return {};
    default:
        return {};
    }
}

int CMatListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

int CMatListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CMatListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role)
    {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(m_icon) : QVariant();
    case Qt::ForegroundRole:
        return QColor(0, 0, 255); // the list's text is blue
    default:
        return {};
    }
}

QVariant CMatListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromUtf8(kColumnTitles[section]);
}
