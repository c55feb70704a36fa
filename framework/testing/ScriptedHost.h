#pragma once

#include "framework/ModalHost.h"
#include "framework/testing/DialogScript.h"

#include <deque>
#include <source_location>
#include <string>

namespace fw::testing
{

// A modal host for tests. It expects the modal things of a script in turn
// and answers each one: a dialog is built with its real widgets and played
// by its DialogScript; a message box is checked for the application's title
// and its text, and answered with OK. A modal that the script does not
// expect, a dialog still open after its steps, and a script step left over
// when the host goes away fail the running test.
//
// Installs itself for its lifetime.
class ScriptedHost final : public ModalHost
{
public:
    ScriptedHost();
    ~ScriptedHost() override;
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    DialogScript& ExpectDialog(std::string caption, std::source_location where = std::source_location::current());
    void ExpectMessage(std::string text, std::source_location where = std::source_location::current());

    // True when every expected modal has come.
    bool Done() const { return m_expected.empty(); }

    int RunDialog(Dialog& dialog) override;
    int ShowMessage(const std::string& caption, const std::string& text) override;

private:
    struct Expected
    {
        bool isDialog;
        std::string message;
        DialogScript script;
    };

    ModalHost* m_pPrevious;
    std::deque<Expected> m_expected;
};

} // namespace fw::testing
