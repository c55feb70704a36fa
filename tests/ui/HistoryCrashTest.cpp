// Power lost at any point of an undo and of a redo of values from the
// property sheet, each followed by a save, with writes torn at sector
// boundaries: every state opens with the record wholly as it was before the
// undo or redo or wholly as it is after, its time with its values.
#include "LibraryFixture.h"

#include "tests/engine/CrashStates.h"

#include "database/FileSystem.h"
#include "database/MatData.h"
#include "database/MatDatabase.h"
#include "database/testing/CrashSimulator.h"
#include "document/VorlinDoc.h"
#include "res/ResourceIds.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"

#include <QTest>
#include <QTreeView>

#include <iostream>
#include <set>

namespace
{

// The S235 record as one state's files show it: its modulus and its time.
std::string ModulusAndTime(const std::string& base)
{
    CMatDatabase database(base.c_str());
    if (!database.Open(base.c_str(), CMatDatabase::OpenMode::ReadOnly))
        return "unopened";
    CMatData* record = database.FindData("S235");
    if (record == nullptr)
        return "missing";
    CMaterial* entry = record->GetFirst();
    CBinaryFile file(database.GetDataFile(), CBinaryFile::Mode::Read);
    if (!entry->LoadData(file))
        return "unreadable";
    return std::to_string(entry->GetValue(ROW_ELASTIC_MODULUS)) + " at " + record->GetTime().FormatListTime();
}

} // namespace

class HistoryCrashTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(Work());
        const std::string index = WriteSampleLibrary(Base());
        AgeRecords(index);
        m_pDoc = Open(index);
        ASSERT_NE(m_pDoc, nullptr);
    }

    std::string Work() const { return Folder() + "/work"; }
    std::string Base() const { return Work() + "/lib"; }
    bool Run(int id) const { return Frame().ExecuteCommand(id); }

    // The sheet's OK on S235 of Metals/Steels with a new modulus, then Save.
    void EditAndSave(const std::string& modulus)
    {
        Click(Tree(*m_pDoc), Item(Tree(*m_pDoc), "Metals/Steels"));
        const CMatListView& list = List(*m_pDoc);
        for (int row = 0; row < list.GetItemCount(); ++row)
        {
            if (list.GetItemText(row, 0) == "S235")
                QTest::mouseClick(list.ListCtrl()->viewport(), Qt::LeftButton, {},
                                  list.ListCtrl()->visualRect(list.Model().index(row, 0)).center());
        }
        m_host.ExpectPropertySheet("S235").Type(IDC_MODULUS, modulus).Press(ID_OK);
        ASSERT_TRUE(List(*m_pDoc).OnCommand(ID_LIST_EDIT));
        ASSERT_TRUE(Run(ID_FILE_SAVE));
    }

    // Every state a crash in the command and the save after it can leave.
    void ExpectEveryStateWhole(int id, const char* pszWhat)
    {
        const CLibraryContent before = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);
        const std::string beforeRecord = ModulusAndTime(Base());
        CCrashSimulator simulator(Work());
        simulator.TearWrites(512);
        {
            CScopedFileSystem scoped(simulator);
            ASSERT_TRUE(Run(id));
            ASSERT_TRUE(Run(ID_FILE_SAVE));
        }
        const CLibraryContent after = ContentOnDisk(Base(), CMatDatabase::OpenMode::ReadOnly);
        const std::string afterRecord = ModulusAndTime(Base());
        ASSERT_NE(after, before);
        ASSERT_NE(afterRecord, beforeRecord);

        std::size_t nTried = 0;
        std::size_t nDistinct = 0;
        const std::string stateFolder = Folder() + "/state";
        const auto failures = JudgeCrashStates(simulator, {{"lib", {before, after}, false, {}}}, stateFolder, nTried,
                                               nDistinct);
        for (const std::string& failure : failures)
            ADD_FAILURE() << pszWhat << ": " << failure;
        // The record's time goes with its values.
        std::set<std::string> seen;
        for (const CFolderState& state : simulator.AllStates(nTried))
        {
            CCrashSimulator::Materialize(state, stateFolder);
            const std::string record = ModulusAndTime(stateFolder + "/lib");
            EXPECT_TRUE(record == beforeRecord || record == afterRecord) << pszWhat << ": " << record;
            seen.insert(record);
        }
        EXPECT_EQ(seen.size(), 2u) << pszWhat << ": a crash can leave either";
        std::cout << pszWhat << ": " << simulator.GetPointCount() << " crash points, " << nTried << " crash states ("
                  << nDistinct << " distinct)\n";
    }

    CVorlinDoc* m_pDoc = nullptr;
};

TEST_F(HistoryCrashTest, EveryCrashStateOfAnUndoAndARedoOfValuesLeavesTheRecordWholeWithItsTime)
{
    EditAndSave("1.5e+11");
    ExpectEveryStateWhole(ID_EDIT_UNDO, "undo");
    EXPECT_EQ(ModulusAndTime(Base()), std::to_string(2.0e11) + " at " + AGED_TIME);
    ExpectEveryStateWhole(ID_EDIT_REDO, "redo");
    EXPECT_TRUE(m_host.Done());
}
