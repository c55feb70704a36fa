#include "views/MatListModel.h"

#include "database/DataFormat.h"
#include "database/Material.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>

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
    // The same entries in the same order as the last filling (a category
    // filled again after a rename or an edit): the last sorted order is
    // nearly right and is mended in a pass or two.
    const bool refill = kind == m_kind && rows == m_given;
    m_given = std::move(rows);
    m_kind = kind;
    if (!refill)
    {
        m_order.resize(m_given.size());
        std::iota(m_order.begin(), m_order.end(), std::uint32_t{0});
    }
    SortOrder();
    m_rows.resize(m_given.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_rows[i] = m_given[m_order[i]];
    endResetModel();
}

void CMatListModel::SortOrder()
{
    // Sorted on copies of the names packed into big-endian words, in the
    // order of CompareTypeNames. The names are read once each, in the order
    // the rows were given (the order they lie in memory, near enough).
    using Key = std::array<std::uint64_t, kKeyWords>;
    std::vector<Key> keys(m_given.size());
    for (std::size_t i = 0; i < m_given.size(); ++i)
        keys[i] = SortKey(m_given[i]->m_szType);

    struct Keyed
    {
        Key key;
        std::uint32_t index;
    };
    std::vector<Keyed> keyed(m_order.size());
    std::vector<std::size_t> runs{0}; // where each ascending run begins
    for (std::size_t i = 0; i < m_order.size(); ++i)
    {
        keyed[i] = {keys[m_order[i]], m_order[i]};
        if (i > 0 && keyed[i].key < keyed[i - 1].key)
            runs.push_back(i);
    }
    const auto byKey = [](const Keyed& left, const Keyed& right) { return left.key < right.key; };
    constexpr std::size_t kFewRuns = 16;
    if (runs.size() > kFewRuns)
    {
        std::sort(keyed.begin(), keyed.end(), byKey);
    }
    else
    {
        // A few sorted runs, as a renamed row leaves them: merged pairwise.
        runs.push_back(keyed.size());
        while (runs.size() > 2)
        {
            std::vector<std::size_t> merged{0};
            for (std::size_t r = 0; r + 2 < runs.size(); r += 2)
            {
                std::inplace_merge(keyed.begin() + static_cast<std::ptrdiff_t>(runs[r]),
                                   keyed.begin() + static_cast<std::ptrdiff_t>(runs[r + 1]),
                                   keyed.begin() + static_cast<std::ptrdiff_t>(runs[r + 2]), byKey);
                merged.push_back(runs[r + 2]);
            }
            if (runs.size() % 2 == 0) // an odd number of runs: the last one waits
                merged.push_back(runs.back());
            runs = std::move(merged);
        }
    }
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_order[i] = keyed[i].index;
}

std::array<std::uint64_t, CMatListModel::kKeyWords> CMatListModel::SortKey(const char* pszType)
{
    // The bytes up to the terminator, zeros after it: a shorter name sorts
    // before every longer name it begins.
    std::array<std::uint64_t, kKeyWords> key{};
    for (std::size_t i = 0; i < kKeyWords * 8 && i < DataFormat::NAME_SIZE && pszType[i] != '\0'; ++i)
        key[i / 8] |= std::uint64_t{static_cast<unsigned char>(pszType[i])} << (56 - 8 * (i % 8));
    return key;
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
