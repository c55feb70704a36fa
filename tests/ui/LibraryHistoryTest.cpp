// The history on its own, with steps that only count: its order, its
// limits, the place of the last save and what it does with steps that
// cannot be played.
#include "database/BinaryFile.h"
#include "database/MatDatabase.h"
#include "document/HistoryTarget.h"
#include "document/LibraryHint.h"
#include "document/LibraryHistory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Satisfies the interface only: the counting steps ignore their target, so the database is never
// opened and Tell and Show have nothing to do.
class CNoTarget final : public CHistoryTarget
{
public:
    CMatDatabase& Library() override { return m_database; }
    void Tell(const CLibraryHint&) override {}
    void Show(CMatCategory*) override {}

private:
    CMatDatabase m_database{"Untitled", "Material Category"};
};

// A step that records what was played on a shared log.
class CCountingStep final : public CHistoryStep
{
public:
    // Keeps a reference to the log, which must outlive the step. The fixture owns the log and the
    // histories are local to the tests, so they go first.
    CCountingStep(int n, std::vector<std::string>& log) : m_name(std::to_string(n)), m_log(log) {}

    const char* Name() const override { return m_name.c_str(); }
    Outcome Undo(CHistoryTarget&) override { return Play("undo "); }
    Outcome Redo(CHistoryTarget&) override { return Play("redo "); }
    std::size_t MemoryBytes() const override { return m_nBytes; }
    // Drops to 0 once the records are kept, when their size moves into MemoryBytes. With 250
    // record bytes a step goes from 100 held and 250 to keep to 350 held and 0 to keep.
    std::size_t BytesToKeepRecords() const override { return m_bKept ? 0 : m_nRecordBytes; }
    bool KeepRecordsFrom(CBinaryFile&) override
    {
        m_bKept = true;
        m_nBytes += m_nRecordBytes;
        return true;
    }

    // Public so that a test can change the outcome and the sizes after the history has taken the
    // step.
    Outcome m_outcome = Outcome::Done;
    std::size_t m_nBytes = 100;
    std::size_t m_nRecordBytes = 0;
    bool m_bKept = false;

private:
    Outcome Play(const char* pszHow)
    {
        // Logged whatever the outcome, so the log shows attempts, refused ones included.
        m_log.push_back(pszHow + m_name);
        return m_outcome;
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

class LibraryHistoryTest : public ::testing::Test
{
protected:
    // The history owns the step; the returned reference holds only until the history drops it.
    CCountingStep& Record(CLibraryHistory& history, int n)
    {
        auto step = std::make_unique<CCountingStep>(n, m_log);
        CCountingStep& recorded = *step;
        history.Record(std::move(step));
        return recorded;
    }
    // An empty string stands for no step, so tests can compare without checking for null.
    static std::string NextUndo(const CLibraryHistory& history)
    {
        return history.NextUndo() != nullptr ? history.NextUndo()->Name() : "";
    }
    static std::string NextRedo(const CLibraryHistory& history)
    {
        return history.NextRedo() != nullptr ? history.NextRedo()->Name() : "";
    }

    CNoTarget m_target;
    std::vector<std::string> m_log;
};

} // namespace

TEST_F(LibraryHistoryTest, UndoGoesBackInOrderRedoForwardAndANewChangeDropsWhatWasUndone)
{
    CLibraryHistory history;
    EXPECT_EQ(history.NextUndo(), nullptr);
    EXPECT_EQ(history.Undo(m_target), CHistoryStep::Outcome::Refused) << "nothing to undo";
    for (int n = 1; n <= 3; ++n)
        Record(history, n);
    EXPECT_EQ(history.Undo(m_target), CHistoryStep::Outcome::Done);
    EXPECT_EQ(history.Undo(m_target), CHistoryStep::Outcome::Done);
    EXPECT_EQ(history.Redo(m_target), CHistoryStep::Outcome::Done);
    EXPECT_EQ(m_log, (std::vector<std::string>{"undo 3", "undo 2", "redo 2"}));
    EXPECT_EQ(NextUndo(history), "2");
    EXPECT_EQ(NextRedo(history), "3");

    // Steps 1 and 2 are done and 3 is undone: recording 4 drops 3, which leaves 1, 2 and 4.
    Record(history, 4);
    EXPECT_EQ(NextRedo(history), "") << "3 was undone and is gone";
    EXPECT_EQ(history.StepCount(), 3u);
    EXPECT_EQ(history.Redo(m_target), CHistoryStep::Outcome::Refused);
}

TEST_F(LibraryHistoryTest, HoldsAThousandStepsDroppingTheOldest)
{
    CLibraryHistory history;
    for (int n = 1; n <= 1005; ++n)
        Record(history, n);
    EXPECT_EQ(history.StepCount(), CLibraryHistory::MAX_STEPS);
    while (history.Undo(m_target) == CHistoryStep::Outcome::Done)
        continue;
    EXPECT_EQ(m_log.size(), 1000u);
    // Of 1005 steps the oldest five were dropped, so 6 is the last that can be undone. The refused
    // call that ends the loop has no step to play and logs nothing.
    EXPECT_EQ(m_log.back(), "undo 6");
}

TEST_F(LibraryHistoryTest, HoldsAtMostItsMemoryDroppingTheOldestOrWithNoneDoneTheFurthestUndone)
{
    // The limits are the number of steps and then the bytes. Twelve steps of 100 bytes make 1200,
    // so the two oldest go.
    CLibraryHistory history(1000, 1000);
    for (int n = 1; n <= 12; ++n)
        Record(history, n); // 100 bytes each
    EXPECT_EQ(history.StepCount(), 10u);
    EXPECT_EQ(history.MemoryBytes(), 1000u);
    EXPECT_EQ(NextUndo(history), "12");

    // A step taken out of the library may hold more (the materials it
    // keeps): with nothing left to undo, the furthest undone steps go.
    CLibraryHistory undone(1000, 1000);
    CCountingStep& first = Record(undone, 1);
    for (int n = 2; n <= 10; ++n)
        Record(undone, n);
    // The ten steps now come to 600 + 9 * 100 = 1500 bytes, 500 too many. Once all are undone,
    // steps 10 down to 6 are dropped and 1000 remain.
    first.m_nBytes = 600;
    while (undone.Undo(m_target) == CHistoryStep::Outcome::Done)
        continue;
    EXPECT_EQ(undone.MemoryBytes(), 1000u) << "1 at 600 and steps 2 to 5 at 100 each";
    EXPECT_EQ(undone.StepCount(), 5u);
    EXPECT_EQ(NextRedo(undone), "1");
}

TEST_F(LibraryHistoryTest, TheSavePointIsReachedAgainByUndoAndRedoUntilANewChangeCutsItOff)
{
    CLibraryHistory history;
    EXPECT_TRUE(history.IsAtSavePoint()) << "as opened";
    Record(history, 1);
    Record(history, 2);
    EXPECT_FALSE(history.IsAtSavePoint());
    history.MarkSaved();
    history.Undo(m_target);
    EXPECT_FALSE(history.IsAtSavePoint()) << "undone past the save";
    history.Undo(m_target);
    history.Redo(m_target);
    history.Redo(m_target);
    EXPECT_TRUE(history.IsAtSavePoint());

    history.Undo(m_target);
    // Two steps are done again, as when saved, but the second is now 3 and not 2. The same count
    // must not pass for the saved state.
    Record(history, 3); // the saved state can no longer be reached
    history.Undo(m_target);
    history.Redo(m_target);
    EXPECT_FALSE(history.IsAtSavePoint());
    history.Undo(m_target);
    EXPECT_FALSE(history.IsAtSavePoint());

    // Dropping old steps keeps the place of a save in range.
    CLibraryHistory limited(3, 1 << 20);
    // Saved with step 1 done. Recording up to 5 leaves only 3, 4 and 5, so undoing all three leads
    // back to the state after step 2, one step later than the save.
    Record(limited, 1);
    limited.MarkSaved();
    for (int n = 2; n <= 5; ++n)
        Record(limited, n);
    for (int n = 0; n < 3; ++n)
        limited.Undo(m_target);
    EXPECT_FALSE(limited.IsAtSavePoint()) << "the saved state lies before the oldest step kept";
}

// Refused and Unwritten leave the step next in line for another try; Failed empties the history,
// as its steps no longer fit a half-changed library.
TEST_F(LibraryHistoryTest, ARefusedStepStaysAndOneThatFailedPartWayEndsTheHistory)
{
    CLibraryHistory history;
    Record(history, 1);
    CCountingStep& second = Record(history, 2);
    second.m_outcome = CHistoryStep::Outcome::Refused;
    EXPECT_EQ(history.Undo(m_target), CHistoryStep::Outcome::Refused);
    EXPECT_EQ(NextUndo(history), "2");
    second.m_outcome = CHistoryStep::Outcome::Unwritten;
    EXPECT_EQ(history.Undo(m_target), CHistoryStep::Outcome::Unwritten);
    EXPECT_EQ(NextUndo(history), "2");

    second.m_outcome = CHistoryStep::Outcome::Failed;
    // This destroys the steps, so `second` must not be used afterwards.
    EXPECT_EQ(history.Undo(m_target), CHistoryStep::Outcome::Failed);
    EXPECT_EQ(history.StepCount(), 0u);
    // An empty history counts as saved when just opened, so being empty is not enough to tell
    // here.
    EXPECT_FALSE(history.IsAtSavePoint()) << "the library is no longer known to be as saved";
}

TEST_F(LibraryHistoryTest, BeforeARewriteRecordsGoIntoMemoryNearestFirstAndStepsThatDoNotFitGo)
{
    const std::string file = ::testing::TempDir() + "history-records.mat";
    {
        // An empty file will do: it only has to exist to be opened, as the counting steps read
        // nothing from it.
        CBinaryFile create(file.c_str(), CBinaryFile::Mode::Write);
        ASSERT_TRUE(create.Close());
    }
    CLibraryHistory history(1000, 2000);
    std::vector<CCountingStep*> steps;
    for (int n = 1; n <= 6; ++n)
    {
        steps.push_back(&Record(history, n));
        steps.back()->m_nRecordBytes = 250;
    }
    history.Undo(m_target);
    history.Undo(m_target); // done: 1 to 4; undone: 5, 6
    // 600 bytes held; 1400 left: 5 steps' records fit of 6, taken
    // from the newest done back, then the undone.
    EXPECT_FALSE(history.KeepRecordsFrom(file.c_str()));
    // The false result tells that a step was lost. The sixth pointer in `steps` now dangles, so
    // only the first five are looked at.
    EXPECT_TRUE(steps[3]->m_bKept && steps[2]->m_bKept && steps[1]->m_bKept && steps[0]->m_bKept);
    EXPECT_TRUE(steps[4]->m_bKept);
    EXPECT_EQ(history.StepCount(), 5u) << "6 did not fit";
    EXPECT_EQ(NextRedo(history), "5");
    // Five steps of 100 + 250 bytes come to 1750; a sixth with its records would make 2100.
    EXPECT_LE(history.MemoryBytes(), 2000u);
    // The kept steps now ask for 0 bytes, so a second call drops nothing.
    EXPECT_TRUE(history.KeepRecordsFrom(file.c_str())) << "nothing more to keep";
    std::remove(file.c_str());
}
