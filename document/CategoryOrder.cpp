/*
 * Compares two names in step, by single characters or whole runs of digits, and returns at the
 * first difference. Runs are never converted to integers, so a long one cannot overflow. Names
 * that still tie, such as "A01" and "a1", are settled by a case-sensitive comparison, so only
 * identical names give zero.
 */
#include "document/CategoryOrder.h"

namespace
{

// A run of digits from `at`, without its leading zeros: [begin, end).
struct DigitRun
{
    qsizetype begin;
    qsizetype end;
};

DigitRun DigitsAt(const QString& text, qsizetype at)
{
    qsizetype end = at;
    while (end < text.size() && text[end].isDigit())
        ++end;
    qsizetype begin = at;
    // Stops before the last digit, so "000" keeps one zero and equals "0".
    while (begin + 1 < end && text[begin] == QLatin1Char('0'))
        ++begin;
    return {begin, end};
}

// Two runs as numbers: the longer one is larger, else digit by digit.
int CompareNumbers(const QString& left, DigitRun l, const QString& right, DigitRun r)
{
    const qsizetype lengthL = l.end - l.begin;
    const qsizetype lengthR = r.end - r.begin;
    // Holds only because leading zeros are gone: 2 sorts before 10 by its length of 1 against 2.
    if (lengthL != lengthR)
        return lengthL < lengthR ? -1 : 1;
    for (qsizetype i = 0; i < lengthL; ++i)
    {
        const int difference = left[l.begin + i].digitValue() - right[r.begin + i].digitValue();
        if (difference != 0)
            return difference;
    }
    return 0;
}

} // namespace

int CompareInTreeOrder(const QString& left, const QString& right)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size())
    {
        if (left[i].isDigit() && right[j].isDigit())
        {
            const DigitRun l = DigitsAt(left, i);
            const DigitRun r = DigitsAt(right, j);
            if (const int numbers = CompareNumbers(left, l, right, r); numbers != 0)
                return numbers;
            // Equal numbers may differ in width: "007" against "7" moves i by three and j by one.
            i = l.end;
            j = r.end;
            continue;
        }
        const QChar a = left[i].toCaseFolded();
        const QChar b = right[j].toCaseFolded();
        if (a != b)
            return a.unicode() < b.unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // A name that is the beginning of the other sorts first.
    if (i < left.size() || j < right.size())
        return i < left.size() ? 1 : -1;
    return QString::compare(left, right, Qt::CaseSensitive);
}
