/*
 * Checks the fingerprint that CBinaryFile works out while writing against the one
 * CFileFingerprint::Of gets by reading the finished file. The two must agree however the bytes are
 * split into pieces and buffered. A file written out of order, cut short or not asked to keep a
 * fingerprint must give none.
 */
#include "EngineTestSupport.h"

#include "database/BinaryFile.h"
#include "database/FileFingerprint.h"

#include <random>

class WrittenFingerprintTest : public EngineTest
{
protected:
    // Writes nTotal pseudo-random bytes in pieces of nPiece through a file
    // with the given buffer and returns what it worked out.
    std::optional<CFileFingerprint> WriteInPieces(const std::string& path, std::size_t nBuffer,
                                                  std::size_t nTotal, std::size_t nPiece)
    {
        // The seed comes from the sizes, so a failing case gives the same bytes on each run.
        std::mt19937 random(static_cast<unsigned>(nTotal * 31 + nPiece));
        std::vector<unsigned char> bytes(nTotal);
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(random());
        CBinaryFile file(path.c_str(), CBinaryFile::Mode::Write);
        file.SetBuffer(nBuffer);
        file.KeepWrittenFingerprint();
        // The last piece may be shorter: 13 bytes in pieces of 8 would go out as 8 and 5. With
        // nTotal 0 nothing is written, and the empty file must still have a fingerprint.
        for (std::size_t nAt = 0; nAt < nTotal; nAt += nPiece)
            EXPECT_TRUE(file.Write(bytes.data() + nAt, std::min(nPiece, nTotal - nAt)));
        EXPECT_TRUE(file.Close());
        return file.GetWrittenFingerprint();
    }
};

TEST_F(WrittenFingerprintTest, BytesWrittenInAnyPiecesGiveTheFingerprintOfTheFileRead)
{
    constexpr std::size_t MIB = 1 << 20;
    struct Case
    {
        std::size_t nBuffer, nTotal, nPiece;
    };
    // The sizes are chosen to fall out of step: 13 single bytes through a buffer of 5 fill it
    // twice and leave 3 over.
    const Case cases[] = {
        {0, 0, 1},           {0, 3, 1},          {0, 8, 8},          {5, 13, 1},
        {4096, MIB, 7},      {4096, MIB, 9744},  {0, MIB + 13, 9},   {MIB, 3 * MIB + 5, 100000},
        {MIB, 2 * MIB, MIB}, {7, 9744 * 3, 9744}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("buffer " + std::to_string(c.nBuffer) + ", " + std::to_string(c.nTotal) + " bytes in pieces of " +
                     std::to_string(c.nPiece));
        const std::string path = PathOf("f.mat");
        const std::optional<CFileFingerprint> written = WriteInPieces(path, c.nBuffer, c.nTotal, c.nPiece);
        CFileFingerprint read;
        ASSERT_TRUE(CFileFingerprint::Of(CFileSystem::Current(), path.c_str(), read));
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(*written, read);
    }
}

TEST_F(WrittenFingerprintTest, AWriteThatDoesNotContinueTheLastOrACutLeavesNone)
{
    const unsigned char bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    {
        CBinaryFile file(PathOf("back.mat").c_str(), CBinaryFile::Mode::Write);
        file.SetBuffer(0);
        file.KeepWrittenFingerprint();
        ASSERT_TRUE(file.Write(bytes, sizeof bytes));
        // The next write starts at byte 4 instead of 16, so the bytes no longer arrive in file
        // order.
        ASSERT_TRUE(file.Seek(4));
        ASSERT_TRUE(file.Write(bytes, 4));
        EXPECT_FALSE(file.GetWrittenFingerprint().has_value());
    }
    {
        CBinaryFile file(PathOf("cut.mat").c_str(), CBinaryFile::Mode::Write);
        file.KeepWrittenFingerprint();
        ASSERT_TRUE(file.Write(bytes, sizeof bytes));
        // Half of the 16 bytes already written are no longer in the file.
        ASSERT_TRUE(file.Truncate(8));
        EXPECT_FALSE(file.GetWrittenFingerprint().has_value());
    }
    // Plain writing in order, but without KeepWrittenFingerprint there is nothing to return.
    CBinaryFile unkept(PathOf("unkept.mat").c_str(), CBinaryFile::Mode::Write);
    ASSERT_TRUE(unkept.Write(bytes, sizeof bytes));
    EXPECT_FALSE(unkept.GetWrittenFingerprint().has_value());
}
