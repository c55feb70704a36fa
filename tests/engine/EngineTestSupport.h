/*
 * Gives engine tests a folder of their own, databases whose data file already exists, and plain
 * stream helpers to inspect or alter files without going through the engine. SetUp makes the
 * folder before each test and TearDown removes it, and PathOf places names inside it.
 */
#pragma once

#include "database/MatDatabase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// Every engine test works in a fresh folder of its own, removed afterwards.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep test processes running side by side out of
        // each other's folders.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vorlin-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                    std::to_string(::getpid()));
        // A run that was cut off may have left a folder of the same name.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    void TearDown() override
    {
        std::error_code error;
        // A test may have taken permissions away from the folder, which would stop the removal.
        // The error code keeps both calls from throwing.
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_folder, error);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    // A new database whose (empty) data file exists, so materials can be placed.
    std::unique_ptr<CMatDatabase> NewDatabaseWithFiles(const std::string& name = "lib")
    {
        return WithDataFile(std::make_unique<CMatDatabase>(PathOf(name).c_str(), "Material Category"));
    }

    // The same working through a file system, which outlives it.
    std::unique_ptr<CMatDatabase> NewDatabaseWithFiles(CFileSystem& fileSystem, const std::string& name = "lib")
    {
        return WithDataFile(std::make_unique<CMatDatabase>(PathOf(name).c_str(), "Material Category", fileSystem));
    }

    static std::unique_ptr<CMatDatabase> WithDataFile(std::unique_ptr<CMatDatabase> db)
    {
        // The temporary stream creates the file and closes it within this statement. It works on
        // the real disk, whatever file system the database was given.
        std::ofstream(db->GetDataFile(), std::ios::binary);
        return db;
    }

    static std::vector<unsigned char> ReadBytes(const std::string& path)
    {
        // A file that cannot be opened reads as empty; SizeOf can tell the two apart, with -1
        // against 0.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    static std::int64_t SizeOf(const std::string& path)
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return error ? -1 : static_cast<std::int64_t>(size);
    }

    static std::int32_t Int32At(const std::vector<unsigned char>& bytes, std::size_t offset)
    {
        // Lowest byte first: 2A 01 00 00 gives 42 + 256 = 298. The top byte is made unsigned
        // before the shift, since 128 or more would not fit a signed int.
        return static_cast<std::int32_t>(bytes[offset] | bytes[offset + 1] << 8 |
                                         bytes[offset + 2] << 16 |
                                         static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
    }

    static std::string TextAt(const std::vector<unsigned char>& bytes, std::size_t offset)
    {
        // Reads up to the first zero byte, so there must be one at or after the offset.
        return std::string(reinterpret_cast<const char*>(bytes.data() + offset));
    }

    std::filesystem::path m_folder;
};
