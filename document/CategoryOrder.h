#pragma once

#include <QString>

// The tree's order of names, which the printed report and the list's text
// columns follow too: letters compared without regard to case and runs of
// digits as numbers ("category-2" before "category-10"), as users of a tree
// of folders expect; names equal so far in code order. Negative, zero or
// positive.
int CompareInTreeOrder(const QString& left, const QString& right);

inline bool CategorySortsBefore(const QString& left, const QString& right)
{
    return CompareInTreeOrder(left, right) < 0;
}
