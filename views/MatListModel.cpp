/*
 * Supplies the material list with rows, sorted, and makes each cell's text only when it is asked
 * for. Three vectors work together: m_given holds the rows as handed in, m_order holds positions
 * in m_given in display order, and m_rows is the sorted list derived from both. SetRows and
 * SortByColumn therefore run SortRows first and RebuildRows after it. The value cache is asked by
 * position in m_given, not by shown row, so a row number goes through m_order before it reaches
 * m_values.
 */
#include "views/MatListModel.h"

#include "database/DataFormat.h"
#include "database/MatTime.h"
#include "database/Material.h"
#include "document/CategoryOrder.h"
#include "document/PropertyColumns.h"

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
// Ties the local count to the public constant; kColumnTitles needs a title for each of these
// columns too, as headerData indexes it.
static_assert(kColumnCount == CMatListModel::kFirstPropertyColumn);

// Rows read with a row that is drawn: the screenful around it.
constexpr int kReadBefore = 64;
constexpr int kReadAfter = 192;

// A time as one number that sorts as the time does; 0 for none.
std::int64_t TimeKey(const CMatTime* time)
{
    // A missing time and a zero time give the same key, so both sort before real times.
    if (time == nullptr || time->IsZero())
        return 0;
    // Works like a number with mixed digits, not a count of elapsed days: 31 January and 1
    // February differ by exactly one. The factor 61 below leaves room for a second numbered 60.
    const std::int64_t date = (std::int64_t{time->m_nYear} * 12 + time->m_nMonth) * 31 + time->m_nDayOfMonth;
    return ((date * 24 + time->m_nHour) * 60 + time->m_nMinute) * 61 + time->m_nSecond;
}

} // namespace

CMatListModel::CMatListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

bool CMatListModel::CompareTypeNames(const CMaterial* left, const CMaterial* right)
{
    // strcmp compares as unsigned char.
    return std::strcmp(left->m_szType, right->m_szType) < 0;
}

void CMatListModel::SetRows(std::vector<CMaterial*> rows, Kind kind, std::string dataFile)
{
    // A reset makes attached views forget their selection and current row, so it is used for new
    // contents and not for a mere change of order.
    beginResetModel();
    // The same entries in the same order as the last filling (a category
    // filled again after a rename or an edit): the last sorted order is
    // nearly right and is mended in a pass or two.
    const bool refill = kind == m_kind && rows == m_given;
    // Moved in only now, because the test above needs the previous rows.
    m_given = std::move(rows);
    m_kind = kind;
    // The cache works on m_given itself, so it is reset on a refill too: the same materials may
    // have new values in the file.
    m_values.Reset(&m_given, std::move(dataFile));
    if (!refill)
    {
        // Starts from the given order, 0, 1, 2 and so on. On a refill m_order already has the
        // right size and is kept.
        m_order.resize(m_given.size());
        std::iota(m_order.begin(), m_order.end(), std::uint32_t{0});
    }
    SortRows();
    RebuildRows();
    endResetModel();
}

void CMatListModel::RebuildRows()
{
    m_rows.resize(m_given.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_rows[i] = m_given[m_order[i]];
}

void CMatListModel::SortRows()
{
    // Any negative column means the plain type name order.
    if (m_nSortColumn < 0)
        SortByTypeBytes();
    else
        SortByChosenColumn();
}

void CMatListModel::SortByChosenColumn()
{
    // Keys made once per row, then one stable sort; ties keep the type
    // names' byte order.
    SortByTypeBytes();
    const std::size_t count = m_given.size();
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    // Keys are indexed by position in m_given, the same numbers that m_order holds, so they stay
    // valid while m_order is being sorted.
    const auto sortBy = [&](auto key, auto less) {
        std::vector<decltype(key(0u))> keys;
        keys.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            keys.push_back(key(i));
        // Descending swaps the two arguments instead of reversing the result, so rows with equal
        // keys keep the ascending type name order in both directions.
        std::stable_sort(m_order.begin(), m_order.end(), [&](std::uint32_t left, std::uint32_t right) {
            return descending ? less(keys[right], keys[left]) : less(keys[left], keys[right]);
        });
    };
    if (m_nSortColumn >= kFirstPropertyColumn)
    {
        // Sorting needs the value of every row, not just those drawn so far.
        m_values.ReadAll();
        const std::size_t property = static_cast<std::size_t>(m_nSortColumn - kFirstPropertyColumn);
        // Rows without values first, then NaN, then the numbers.
        using Key = std::pair<int, double>;
        sortBy(
            [&](std::uint32_t i) {
                const CPropertyValueCache::Values* values = m_values.Get(i);
                if (values == nullptr)
                    return Key{0, 0.0};
                // Only NaN differs from itself. It gets a group of its own because it compares
                // false with every number, which would break the ordering that stable_sort
                // requires.
                const double value = (*values)[property];
                return value != value ? Key{1, 0.0} : Key{2, value};
            },
            std::less<Key>());
    }
    else if (m_nSortColumn == 2)
    {
        // A search list shows no times, so its keys are all 0 and the type name order remains.
        sortBy([&](std::uint32_t i) { return m_kind == Kind::Category ? TimeKey(m_given[i]->GetTime()) : 0; },
               std::less<std::int64_t>());
    }
    else
    {
        sortBy(
            [&](std::uint32_t i) {
                const CMaterial* material = m_given[i];
                // Column 1 sorts by what it shows: the description in a category, the path in a
                // search result.
                const char* text = m_nSortColumn == 0           ? material->m_szType
                                   : m_kind == Kind::Category ? material->m_szDescription
                                                              : material->m_szPath;
                return QString::fromUtf8(text);
            },
            [](const QString& left, const QString& right) { return CompareInTreeOrder(left, right) < 0; });
    }
}

void CMatListModel::SortByColumn(int column, Qt::SortOrder order)
{
    // A column that is not shown now is ignored; -1 passes and restores the type name order.
    if (column >= columnCount())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Remembers each kept index by its position in m_given, since its row number loses its meaning
    // once m_order is sorted.
    std::vector<std::uint32_t> given;
    given.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& kept : before)
        given.push_back(m_order[static_cast<std::size_t>(kept.row())]);
    m_nSortColumn = column;
    m_sortOrder = order;
    SortRows();
    RebuildRows();
    // Each kept index (the selection, the current row) follows its material.
    std::vector<int> newRow(m_given.size());
    // The inverse of m_order: an order of 2, 0, 1 gives newRow 1, 2, 0, so the material given
    // first is now in row 1.
    for (std::size_t row = 0; row < m_order.size(); ++row)
        newRow[m_order[row]] = static_cast<int>(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(newRow[given[static_cast<std::size_t>(i)]], before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CMatListModel::RowOf(const CMaterial* material) const
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), material);
    return found != m_rows.end() ? static_cast<int>(found - m_rows.begin()) : -1;
}

void CMatListModel::ShowPropertyColumns(bool show)
{
    if (show == m_bPropertyColumns)
        return;
    const int first = kFirstPropertyColumn;
    const int last = first + static_cast<int>(PropertyColumns().size()) - 1;
    if (show)
        beginInsertColumns({}, first, last);
    else
        beginRemoveColumns({}, first, last);
    // columnCount depends on this flag, so it has to change between the begin and end calls that
    // announce the columns.
    m_bPropertyColumns = show;
    if (show)
    {
        endInsertColumns();
        return;
    }
    endRemoveColumns();
    // The sort column has just gone, so the type name order returns. This waits for
    // endRemoveColumns, because sorting announces a layout change of its own.
    if (m_nSortColumn >= first)
        SortByColumn(-1, Qt::AscendingOrder);
}

bool CMatListModel::SetUnitSystems(CUnitSystem* pStorage, CUnitSystem* pDisplay)
{
    if (pStorage == m_pStorage && pDisplay == m_pDisplay)
        return false;
    m_pStorage = pStorage;
    m_pDisplay = pDisplay;
    // Still true, though no shown cell depends on the units. The order needs no new sort, as the
    // keys are stored values and not displayed ones.
    if (!m_bPropertyColumns)
        return true;
    const int last = columnCount() - 1;
    emit headerDataChanged(Qt::Horizontal, kFirstPropertyColumn, last);
    // Without rows there is no valid index to report.
    if (Count() > 0)
        emit dataChanged(index(0, kFirstPropertyColumn), index(Count() - 1, last), {Qt::DisplayRole});
    return true;
}

const CPropertyValueCache::Values* CMatListModel::ValuesOf(int row) const
{
    const std::uint32_t given = m_order[static_cast<std::size_t>(row)];
    if (!m_values.IsRead(given))
    {
        // Drawing row 100 of a long list reads rows 36 to 291 in one go. The range is cut at both
        // ends of the list, and shown rows are translated to given positions.
        std::vector<std::uint32_t> around;
        for (int r = std::max(0, row - kReadBefore), end = std::min(Count(), row + kReadAfter); r < end; ++r)
            around.push_back(m_order[static_cast<std::size_t>(r)]);
        m_values.Read(around);
    }
    return m_values.Get(given);
}

void CMatListModel::SortByTypeBytes()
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
    // One renamed row usually splits the order in two: keys 1, 2, 9, 4, 5 give runs beginning at 0
    // and 3. Equal neighbours stay in one run.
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
        // With the end added, two entries mean one sorted run. Boundaries 0, 4, 9, 12 become 0, 9,
        // 12 after the first pass and 0, 12 after the second. An empty list has 0, 0 and skips the
        // loop.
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
    // The first byte goes to the top of a word, so comparing words compares bytes from the left:
    // "AB" gives 0x4142000000000000, and a ninth byte starts the second word. The size limit also
    // ends a name that fills its field without a terminator.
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
    // Null for a row outside the list, which lets callers pass -1 for no row.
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
        // A record that could not be read has no time to show.
        if (m_kind == Kind::Category && material->GetTime() != nullptr && !material->GetTime()->IsZero())
            return QString::fromStdString(material->GetTime()->FormatListTime());
        return {};
    default:
        break;
    }
    // Columns from 3 on are properties, rounded here; ExactText takes the same way with another
    // format.
    return PropertyCellText(row, column, PropertyColumnText);
}

QString CMatListModel::ExactText(int row, int column) const
{
    return MaterialAt(row) != nullptr && column >= kFirstPropertyColumn ? PropertyCellText(row, column, PropertyExactText)
                                                                        : QString();
}

QString CMatListModel::PropertyCellText(int row, int column, PropertyFormat format) const
{
    // A column below 3 wraps to a huge number and fails the range test below, which comes before
    // any value is read from the file.
    const std::size_t property = static_cast<std::size_t>(column - kFirstPropertyColumn);
    if (!m_bPropertyColumns || property >= PropertyColumns().size() || m_pStorage == nullptr)
        return {};
    const CPropertyValueCache::Values* values = ValuesOf(row);
    if (values == nullptr)
        return {}; // the record cannot be read
    return QString::fromStdString(format(PropertyColumns()[property], (*values)[property], m_pStorage, m_pDisplay));
}

int CMatListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : Count();
}

int CMatListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return kColumnCount + (m_bPropertyColumns ? static_cast<int>(PropertyColumns().size()) : 0);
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
    case Qt::TextAlignmentRole:
        // Numbers line up on the right, as in a table of values.
        return index.column() >= kColumnCount ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant CMatListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range test also protects the title array and the property list indexed below.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    if (section < kColumnCount)
        return QString::fromUtf8(kColumnTitles[section]);
    const PropertyColumn& property = PropertyColumns()[static_cast<std::size_t>(section - kColumnCount)];
    return QString::fromStdString(PropertyHeader(property, m_pDisplay));
}
