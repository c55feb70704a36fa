/*
 * Moves values between a dialog's controls and its members, in the direction m_bSaving sets: from
 * control to member when saving, the other way otherwise. A failed check shows a message, puts the
 * focus on the control and makes the exchanges after it do nothing, so only the first fault is
 * reported; members saved before it keep their new values.
 */
#include "framework/DataExchange.h"

#include "framework/DialogEdit.h"
#include "framework/DialogWindow.h"
#include "framework/MessageBox.h"
#include "framework/NumberFormat.h"

#include <QtGlobal>

#include <cassert>

namespace fw
{
namespace
{

// The framework's own validation message.
const char* const kNotANumberMessage = "Enter a number.";

} // namespace

DataExchange::DataExchange(DialogWindow& window, bool saveAndValidate)
    : m_window(window), m_bSaving(saveAndValidate)
{
}

void DataExchange::Text(int id, std::string& value)
{
    if (Skipped() || !HasControl(id))
        return;
    if (m_bSaving)
        value = m_window.ControlText(id);
    else
        m_window.SetControlText(id, value);
}

void DataExchange::Text(int id, std::string& value, int maxChars)
{
    if (Skipped() || !HasControl(id))
        return;
    if (!m_bSaving)
    {
        m_window.SetControlText(id, value);
        m_window.SetTextLimit(id, maxChars);
        return;
    }
    std::string text = m_window.ControlText(id);
    // With a limit of 8, a text of size 8 is stored and one of 9 is refused, leaving the member as
    // it was.
    if (text.size() > static_cast<std::size_t>(maxChars))
    {
        Fail(id, DialogEdit::LimitMessage(maxChars));
        return;
    }
    value = std::move(text);
}

void DataExchange::Float(int id, float& value)
{
    if (Skipped() || !HasControl(id))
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

void DataExchange::ListIndex(int id, int& index)
{
    if (Skipped() || !HasControl(id))
        return;
    if (m_bSaving)
        index = m_window.ListSelection(id);
    else
        m_window.SetListSelection(id, index);
}

bool DataExchange::Skipped() const
{
    return m_bFailed;
}

bool DataExchange::HasControl(int id) const
{
    if (m_window.Control(id) != nullptr)
        return true;
    // A programming error: the dialog exchanges with a control its template
    // lacks. The member keeps its value, and the dialog can still end.
    qCritical("Data exchange of dialog %d: the template has no control %d; the member is left unchanged.",
              m_window.Template().id, id);
    // A negated string literal is false, so this stops a debug build; with NDEBUG defined only the
    // log line above remains.
    assert(!"data exchange with a control the template lacks");
    return false;
}

void DataExchange::Fail(int id, const std::string& message)
{
    m_bFailed = true;
    ShowMessageBox(message);
    m_window.FocusControl(id, true);
}

} // namespace fw
