#pragma once

#include <optional>
#include <string>

namespace fw
{

// What an update handler says about one command at one moment: whether it
// may run, whether its menu item carries a check mark, and the text its menu
// item or status bar pane shows, when the handler gives one. A command that no handler answers is disabled.
class CommandState
{
public:
    explicit CommandState(int id) : m_nId(id) {}

    int Id() const { return m_nId; }

    void Enable(bool enabled = true) { m_bEnabled = enabled; }
    void SetCheck(bool checked = true) { m_bChecked = checked; }
    void SetText(std::string text) { m_text = std::move(text); }

    bool IsEnabled() const { return m_bEnabled; }
    bool IsChecked() const { return m_bChecked; }
    const std::optional<std::string>& Text() const { return m_text; }

private:
    int m_nId;
    bool m_bEnabled = false;
    bool m_bChecked = false;
    std::optional<std::string> m_text;
};

} // namespace fw
