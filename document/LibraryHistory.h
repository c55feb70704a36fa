#pragma once

#include "document/HistoryStep.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

class CHistoryTarget;

// The changes made to one library window's document since it was opened
// or made new, in order, with the place between those done and those
// undone. A new change drops the ones undone. The history keeps at most
// MAX_STEPS steps and about MAX_BYTES of memory, dropping the oldest (or,
// with none done, the furthest undone). It remembers where the library was
// last saved, so that undoing past a save marks it changed again.
class CLibraryHistory
{
public:
    static constexpr std::size_t MAX_STEPS = 1000;
    static constexpr std::size_t MAX_BYTES = std::size_t{256} << 20;

    CLibraryHistory() = default;
    CLibraryHistory(std::size_t nMaxSteps, std::size_t nMaxBytes) : m_nMaxSteps(nMaxSteps), m_nMaxBytes(nMaxBytes) {}
    CLibraryHistory(const CLibraryHistory&) = delete;
    CLibraryHistory& operator=(const CLibraryHistory&) = delete;

    // A change just made; the ones undone before it are dropped.
    void Record(std::unique_ptr<CHistoryStep> step);

    // The step Undo and Redo would take back or make again, or nullptr.
    const CHistoryStep* NextUndo() const;
    const CHistoryStep* NextRedo() const;
    // The library moves one step back or on when the step is done; a step
    // that failed part way leaves a library the history no longer knows,
    // and the whole history is given up.
    CHistoryStep::Outcome Undo(CHistoryTarget& target);
    CHistoryStep::Outcome Redo(CHistoryTarget& target);

    // The library on disk is now what the history's place shows.
    void MarkSaved() { m_savedAt = Position(); }
    bool IsAtSavePoint() const { return m_savedAt == Position(); }
    // Forgets every step; bSaved: the library is as saved (just read).
    void Clear(bool bSaved);

    // Before the data file is rewritten: the records the steps name in it
    // are read into memory, nearest steps first, while they fit the memory
    // limit. The steps that do not fit or whose records cannot be read are
    // dropped, with every step further from the place; false then.
    bool KeepRecordsFrom(const char* pszDataFile);

    std::size_t StepCount() const { return m_steps.size(); }
    std::size_t DoneCount() const { return m_nDone; }
    std::size_t MemoryBytes() const;

private:
    struct Entry
    {
        std::unique_ptr<CHistoryStep> step;
        std::size_t nBytes = 0;
    };

    // The place counted from the first step ever recorded, dropped or not.
    std::int64_t Position() const { return m_nDropped + static_cast<std::int64_t>(m_nDone); }
    CHistoryStep::Outcome Play(bool bUndo, CHistoryTarget& target);
    void DropOldest();
    void DropFurthest(std::size_t nFrom);
    void Trim();

    std::size_t m_nMaxSteps = MAX_STEPS;
    std::size_t m_nMaxBytes = MAX_BYTES;
    std::deque<Entry> m_steps;
    std::size_t m_nDone = 0;           // steps before the place
    std::int64_t m_nDropped = 0;       // steps dropped from the front
    std::optional<std::int64_t> m_savedAt = 0;
};
