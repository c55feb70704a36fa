/*
 * Reads a new password twice from standard input and returns it only when both entries agree and
 * are not empty. Prompts go to standard error, which leaves standard output free. Each read holds
 * an object that silences the terminal and restores it on leaving, also when an exception is
 * thrown.
 */
#include "web/PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

namespace
{
// Turns the terminal's echo off for as long as the object lives.
class CEchoOff
{
public:
    CEchoOff()
    {
        // When input is a pipe or a file nothing is changed, and m_bChanged stays false so that
        // the destructor leaves it alone too.
        if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_saved) == 0)
        {
            termios quiet = m_saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH also discards input that was typed but not yet read, so keys pressed
            // before the prompt do not enter the password.
            m_bChanged = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~CEchoOff()
    {
        if (m_bChanged)
        {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
            // The Enter that ended the password was not echoed, so the line break is written here.
            std::cerr << '\n';
        }
    }
    // A copy would restore the terminal a second time.
    CEchoOff(const CEchoOff&) = delete;
    CEchoOff& operator=(const CEchoOff&) = delete;

private:
    termios m_saved{};
    bool m_bChanged = false;
};

std::string ReadPassword(const std::string& strPrompt)
{
    std::cerr << strPrompt << std::flush;
    CEchoOff quiet;
    std::string strPassword;
    if (!std::getline(std::cin, strPassword))
        throw std::runtime_error("no password given: input ended");
    // getline removes only the '\n'; input with CRLF line ends would otherwise leave a '\r' in the
    // password.
    if (!strPassword.empty() && strPassword.back() == '\r')
        strPassword.pop_back();
    return strPassword;
}
}  // namespace

std::string AskNewPassword(const std::string& strUser)
{
    const std::string strPassword = ReadPassword("Password for " + strUser + ": ");
    if (strPassword.empty())
        throw std::runtime_error("a password cannot be empty");
    if (ReadPassword("The same password again: ") != strPassword)
        throw std::runtime_error("the two passwords differ; nothing was written");
    return strPassword;
}
