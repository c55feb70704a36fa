#pragma once

#include <string>

namespace fw
{

class DialogWindow;

// One pass of moving a dialog's members into its controls, or back with
// validation. A dialog's DoDataExchange calls the exchanges in the order it
// declares them; the first value refused is reported to the user (through
// the modal host), its control gets the focus and the rest of the pass is
// skipped, so the dialog stays open. An exchange with an id that the
// template lacks is a programming error: it asserts in a debug build, logs it
// otherwise, and never changes the member.
class DataExchange
{
public:
    DataExchange(DialogWindow& window, bool saveAndValidate);

    bool IsSaving() const { return m_bSaving; }
    bool Failed() const { return m_bFailed; }

    // Text of any control (an edit box, a static text, a button caption).
    void Text(int id, std::string& value);
    // Text of an edit box that holds at most maxChars bytes of UTF-8 (one per
    // character of plain ASCII), so that it always fits a field of maxChars + 1
    // bytes: typing and pasting that would pass it are refused with the limit
    // message, and on saving a longer text (set by the program) is refused
    // with the same message.
    void Text(int id, std::string& value, int maxChars);
    // A float in the framework's number format (see NumberFormat.h); on saving
    // a text that is not a number is refused.
    void Float(int id, float& value);
    // The index of the item chosen in a drop-down list (-1: none).
    void ListIndex(int id, int& index);

private:
    bool Skipped() const;
    bool HasControl(int id) const;
    void Fail(int id, const std::string& message);

    DialogWindow& m_window;
    bool m_bSaving;
    bool m_bFailed = false;
};

} // namespace fw
