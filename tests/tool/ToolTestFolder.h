#pragma once

#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A tool test that works in a fresh folder of its own, named after the test
// and the process, removed afterwards.
class ToolTestFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("vorlin-tool-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                    std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }

    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::string PathOf(const std::string& strName) const { return (m_folder / strName).string(); }
    CToolRun Run(const std::vector<std::string>& args) const { return RunToolWith(args, m_folder); }

    std::filesystem::path m_folder;
};
