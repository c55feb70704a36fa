#include "framework/DataExchange.h"

#include "framework/DialogWindow.h"
#include "framework/MessageBox.h"
#include "framework/NumberFormat.h"

namespace fw
{
namespace
{

// The framework's own validation messages.
std::string TooLongMessage(int maxChars)
{
    return "Enter no more than " + std::to_string(maxChars) + " characters.";
}

const char* const kNotANumberMessage = "Enter a number.";

} // namespace

DataExchange::DataExchange(DialogWindow& window, bool saveAndValidate)
    : m_window(window), m_bSaving(saveAndValidate)
{
}

void DataExchange::Text(int id, std::string& value)
{
    if (Skipped())
        return;
    if (m_bSaving)
        value = m_window.ControlText(id);
    else
        m_window.SetControlText(id, value);
}

void DataExchange::Text(int id, std::string& value, int maxChars)
{
    if (Skipped())
        return;
    if (!m_bSaving)
    {
        m_window.SetControlText(id, value);
        m_window.SetTextLimit(id, maxChars);
        return;
    }
    std::string text = m_window.ControlText(id);
    if (text.size() > static_cast<std::size_t>(maxChars))
    {
        Fail(id, TooLongMessage(maxChars));
        return;
    }
    value = std::move(text);
}

void DataExchange::Float(int id, float& value)
{
    if (Skipped())
        return;
    if (!m_bSaving)
    {
        m_window.SetControlText(id, FormatFloat(value));
        return;
    }
    const std::optional<float> number = ParseFloat(m_window.ControlText(id));
    if (!number)
    {
        Fail(id, kNotANumberMessage);
        return;
    }
    value = *number;
}

bool DataExchange::Skipped() const
{
    return m_bFailed;
}

void DataExchange::Fail(int id, const std::string& message)
{
    m_bFailed = true;
    ShowMessageBox(message);
    m_window.FocusControl(id, true);
}

} // namespace fw
