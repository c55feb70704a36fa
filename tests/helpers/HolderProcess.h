#pragma once

// The lock_holder program (tests/helpers/LockHolder.cpp) run as a second
// process on a library, spoken to through its input and output.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Takes the lock as it starts: its first line says "locked" or "refused".
class CHolderProcess
{
public:
    explicit CHolderProcess(const std::string& index)
    {
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::string program = VORLIN_LOCK_HOLDER_PATH;
        std::string argument = index;
        char* argv[] = {program.data(), argument.data(), nullptr};
        if (posix_spawn(&m_nProcess, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_nProcess = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_nInput = input[1];
        m_nOutput = output[0];
    }

    ~CHolderProcess()
    {
        Finish();
        if (m_nOutput >= 0)
            ::close(m_nOutput);
    }

    pid_t Id() const { return m_nProcess; }

    std::string ReadLine()
    {
        std::string line;
        char c = 0;
        while (::read(m_nOutput, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    void Send(const std::string& line)
    {
        const std::string text = line + "\n";
        EXPECT_EQ(::write(m_nInput, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // Ends its input: it lets go of the lock and exits.
    void Finish()
    {
        if (m_nInput >= 0)
            ::close(m_nInput);
        m_nInput = -1;
        Wait();
    }

    void Kill()
    {
        ::kill(m_nProcess, SIGKILL);
        Finish();
    }

private:
    void Wait()
    {
        if (m_nProcess > 0)
            ::waitpid(m_nProcess, nullptr, 0);
        m_nProcess = -1;
    }

    pid_t m_nProcess = -1;
    int m_nInput = -1;
    int m_nOutput = -1;
};

