#pragma once

#include <QString>

// The order of sibling categories in the tree and in print: letters compared
// without regard to case, as users of a tree of folders expect; names equal
// but for case in code order.
inline bool CategorySortsBefore(const QString& left, const QString& right)
{
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(left, right, Qt::CaseSensitive) < 0;
}
