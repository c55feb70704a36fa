#include "database/BinaryFile.h"
#include "database/MatCategory.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "database/RecordValueReader.h"
#include "database/testing/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A folder that no disk of the tests has.
const std::string BASE = "/vorlin-memory-only/values";

// The values of a library's records are read from the file system the
// reader is handed, the library's own, both on one thread and on several.
TEST(RecordValueReaderTest, ReadsTheDataFileThroughTheLibrarysFileSystem)
{
    CMemoryFileSystem memory;
    CMatDatabase db(BASE.c_str(), "Material Category", memory);
    ASSERT_TRUE(db.CreateFiles(BASE.c_str())) << db.GetLastResult().Describe();
    CMaterial* pSteel = db.NewMaterial(db.AddCategory(db.GetRoot(), "Metals"), "Steel", "S235");
    ASSERT_NE(pSteel, nullptr);
    {
        CBinaryFile file(memory, db.GetDataFile(), CBinaryFile::Mode::Read);
        ASSERT_TRUE(pSteel->LoadData(file));
    }
    pSteel->SetValue(ROW_ELASTIC_MODULUS, 210.0e9);
    ASSERT_TRUE(db.WriteMaterialData(pSteel));

    CRecordValueReader reader(db.GetFileSystem());
    reader.Add(pSteel->GetShared());
    double dRead = 0.0;
    ASSERT_TRUE(reader.Read(db.GetDataFile(), [&](const CMatData&, const CPropertyValues& values) {
        dRead = values[ROW_ELASTIC_MODULUS];
    })) << reader.GetFailure();
    EXPECT_EQ(dRead, 210.0e9);
    dRead = 0.0;
    ASSERT_TRUE(reader.ReadConcurrently(db.GetDataFile(), 4, [&](std::size_t, const CPropertyValues& values) {
        dRead = values[ROW_ELASTIC_MODULUS];
    })) << reader.GetFailure();
    EXPECT_EQ(dRead, 210.0e9);

    // The default file system has no such file.
    CRecordValueReader onDisk;
    onDisk.Add(pSteel->GetShared());
    EXPECT_FALSE(onDisk.Read(db.GetDataFile(), [](const CMatData&, const CPropertyValues&) {}));
    EXPECT_EQ(onDisk.GetFailure(), db.GetDataFile() + std::string(": the data file cannot be opened"));
}
}  // namespace
