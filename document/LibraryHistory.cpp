/*
 * Keeps the steps in one deque split by m_nDone: those before it can be undone, those from it on
 * can be redone. Record, Undo and Redo move that split and then trim to the limits. Positions are
 * counted with the dropped steps included, so the save point stays comparable while steps fall off
 * the front.
 */
#include "document/LibraryHistory.h"

#include "database/BinaryFile.h"

#include <numeric>
#include <vector>

void CLibraryHistory::Record(std::unique_ptr<CHistoryStep> step)
{
    if (!step)
        return;
    // The undone steps go first, so that the new step lands right at the split.
    DropFurthest(m_nDone);
    const std::size_t nBytes = step->MemoryBytes();
    m_steps.push_back({std::move(step), nBytes});
    ++m_nDone;
    Trim();
}

const CHistoryStep* CLibraryHistory::NextUndo() const
{
    return m_nDone > 0 ? m_steps[m_nDone - 1].step.get() : nullptr;
}

const CHistoryStep* CLibraryHistory::NextRedo() const
{
    return m_nDone < m_steps.size() ? m_steps[m_nDone].step.get() : nullptr;
}

CHistoryStep::Outcome CLibraryHistory::Undo(CHistoryTarget& target)
{
    return Play(true, target);
}

CHistoryStep::Outcome CLibraryHistory::Redo(CHistoryTarget& target)
{
    return Play(false, target);
}

CHistoryStep::Outcome CLibraryHistory::Play(bool bUndo, CHistoryTarget& target)
{
    if (bUndo ? m_nDone == 0 : m_nDone == m_steps.size())
        return CHistoryStep::Outcome::Refused;
    Entry& entry = m_steps[bUndo ? m_nDone - 1 : m_nDone];
    const CHistoryStep::Outcome outcome = bUndo ? entry.step->Undo(target) : entry.step->Redo(target);
    switch (outcome)
    {
    case CHistoryStep::Outcome::Done:
        m_nDone = bUndo ? m_nDone - 1 : m_nDone + 1;
        entry.nBytes = entry.step->MemoryBytes(); // a step out of the library keeps more
        Trim();
        break;
    case CHistoryStep::Outcome::Failed:
        // With no save point left, IsAtSavePoint stays false until the library is saved or the
        // history is cleared as saved.
        Clear(false);
        break;
    // Refused and Unwritten changed nothing, so the place stays and the same step can be tried
    // again.
    default:
        break;
    }
    return outcome;
}

void CLibraryHistory::Clear(bool bSaved)
{
    m_steps.clear();
    m_nDone = 0;
    m_nDropped = 0;
    m_savedAt = bSaved ? std::optional<std::int64_t>(0) : std::nullopt;
}

void CLibraryHistory::DropOldest()
{
    m_steps.pop_front();
    // One less done and one more dropped leave Position as it was: 5 done and 0 dropped become 4
    // and 1. There must be a done step, or the unsigned count would wrap.
    --m_nDone;
    ++m_nDropped;
}

void CLibraryHistory::DropFurthest(std::size_t nFrom)
{
    // A library saved in a state these steps led to can no longer be reached.
    if (nFrom < m_steps.size() && m_savedAt && *m_savedAt > m_nDropped + static_cast<std::int64_t>(nFrom))
        m_savedAt.reset();
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(nFrom), m_steps.end());
}

void CLibraryHistory::Trim()
{
    // A step larger than the memory limit by itself is dropped as well, which can leave the
    // history empty.
    while (!m_steps.empty() && (m_steps.size() > m_nMaxSteps || MemoryBytes() > m_nMaxBytes))
    {
        if (m_nDone > 0)
            DropOldest();
        else
            DropFurthest(m_steps.size() - 1);
    }
}

std::size_t CLibraryHistory::MemoryBytes() const
{
    return std::accumulate(m_steps.begin(), m_steps.end(), std::size_t{0},
                           [](std::size_t nSum, const Entry& entry) { return nSum + entry.nBytes; });
}

bool CLibraryHistory::KeepRecordsFrom(const char* pszDataFile)
{
    std::size_t nNeeded = 0;
    for (const Entry& entry : m_steps)
        nNeeded += entry.step->BytesToKeepRecords();
    if (nNeeded == 0)
        return true;
    CBinaryFile file(pszDataFile, CBinaryFile::Mode::Read);
    std::size_t nBytes = MemoryBytes();
    const auto keep = [&](Entry& entry) {
        const std::size_t nMore = entry.step->BytesToKeepRecords();
        if (nMore == 0)
            return true;
        if (nBytes + nMore > m_nMaxBytes || !file.IsOpen() || !entry.step->KeepRecordsFrom(file))
            return false;
        nBytes += nMore;
        entry.nBytes = entry.step->MemoryBytes();
        return true;
    };
    // Nearest first: the steps done from the newest back, then the steps
    // undone; on either side, a step that cannot keep its records goes
    // with every step beyond it.
    std::size_t nDropOldest = 0;
    // The decrement sits in the test so that the unsigned index can reach 0 and stop. A failure at
    // index 1 sets nDropOldest to 2, taking that step and the one before it.
    for (std::size_t i = m_nDone; i-- > 0;)
    {
        if (!keep(m_steps[i]))
        {
            nDropOldest = i + 1;
            break;
        }
    }
    std::size_t nKeepUpTo = m_steps.size();
    for (std::size_t i = m_nDone; i < m_steps.size(); ++i)
    {
        if (!keep(m_steps[i]))
        {
            nKeepUpTo = i;
            break;
        }
    }
    const bool bAllKept = nDropOldest == 0 && nKeepUpTo == m_steps.size();
    // The far end is cut first, because nKeepUpTo is an index that dropping from the front would
    // shift.
    DropFurthest(nKeepUpTo);
    for (std::size_t n = 0; n < nDropOldest; ++n)
        DropOldest();
    return bAllKept;
}
