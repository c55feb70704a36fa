// A damaged library opens with a warning, never silently, and Save of one
// that was read only in part asks before it writes that part over it.
#include "LibraryFixture.h"

#include "database/IndexFormat.h"
#include "database/MatDatabase.h"
#include "document/VorlinDoc.h"
#include "res/KeepingMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "views/MatListView.h"

#include <filesystem>
#include <fstream>

// Each test prepares a library or a stand-alone file on disk, queues in m_host the message that
// opening it should bring up, and then calls Open. The expectation has to be queued before the
// call that raises it. Open gives a document for a library that is only partly there and nullptr
// for a file that is refused, so the tests check both the message and that result.
class DamagedLibraryTest : public LibraryTest
{
};

TEST_F(DamagedLibraryTest, AnIndexCutShortOpensWithItsCountsAndSaveAsksBeforeItOverwrites)
{
    const std::string index = SampleLibrary();
    // The tree starts at 32000 with the root; Shared (with S235) and
    // Ceramics follow whole, Polymers' record is cut in two.
    std::filesystem::resize_file(index, 32000 + 32 + 32 + 116 + 32 + 10);
    // The cut leaves 32222 bytes: 32 each for the root, Shared and Ceramics, 116 for S235, and 10
    // bytes of Polymers that make no record. Hence 3 categories, the root included, and 1
    // material.
    const auto cutSize = std::filesystem::file_size(index);
    m_host.ExpectMessage("The index file " + index +
                         " ends before its category tree does: 3 categories and 1 materials could be read. Saving "
                         "would replace the library with this part; use Save As to keep the file.");
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(m_host.Done());

    // The flag is set so that the two saves differ: the cancelled one must leave it, the confirmed
    // one must clear it.
    document->SetChanged();
    m_host.ExpectDialog("Please Confirm")
        .ExpectText(IDC_QUESTION_TEXT, msg::CUT_SHORT_SAVE_QUESTION + index)
        .Press(ID_CANCEL);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(std::filesystem::file_size(index), cutSize) << "nothing written";
    EXPECT_TRUE(document->IsChanged());

    m_host.ExpectDialog("Please Confirm").Press(ID_OK);
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(document->IsChanged());
    document->SetChanged();
    ASSERT_TRUE(Frame().ExecuteCommand(ID_FILE_SAVE)) << "asked once: the file now holds what was read";
    EXPECT_TRUE(m_host.Done());
}

TEST_F(DamagedLibraryTest, AMissingDataFileIsNamedAtOpenAndItsTimesAreLeftEmpty)
{
    const std::string index = SampleLibrary();
    const std::string data = Folder() + "/steel.mat";
    std::filesystem::remove(data);
    m_host.ExpectMessage(msg::DATA_FILE_MISSING_OPENED + data);
    CVorlinDoc* document = Open(index);
    ASSERT_NE(document, nullptr);
    // The rows come from the index, which is still whole, so all three steels are listed without
    // their data file.
    Click(Tree(*document), Item(Tree(*document), "Metals/Steels"));
    ASSERT_EQ(List(*document).GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(List(*document).GetItemText(row, 2), "");
    EXPECT_TRUE(m_host.Done());
}

TEST_F(DamagedLibraryTest, ATextFileIsNotAnIndexWhileARealNewerVersionIsNamedSo)
{
    const std::string text = Folder() + "/notes.idx";
    {
        std::ofstream file(text);
        // About 126,000 bytes, well past the 32000 where a tree would start, so the file is not
        // refused merely for being short.
        for (int line = 0; line < 2000; ++line)
            file << "Remember to order more S355 plate before the end of the month.\n";
    }
    const std::string newer = SampleLibrary("newer");
    {
        // Opening for reading and writing keeps the contents; writing alone would empty the file.
        std::fstream file(newer, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(IndexFormat::OFFSET_VERSION);
        // Lowest byte first: 0x2D is 45, plus 1 * 256.
        const char version[4] = {0x2D, 0x01, 0, 0}; // 301
        file.write(version, 4);
    }
    m_host.ExpectMessage(msg::OPEN_FAILED + text + "\n(not a library index file)");
    EXPECT_EQ(Open(text), nullptr);
    m_host.ExpectMessage(msg::OPEN_FAILED + newer + "\n(the library was written by a newer version)");
    EXPECT_EQ(Open(newer), nullptr);
    EXPECT_TRUE(m_host.Done());
}
