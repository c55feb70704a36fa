#pragma once

#include <QLineEdit>

#include <string>

namespace fw
{

// The edit box of a dialog. It may hold a limit in bytes of UTF-8 (so that
// its text fits a field of the file format): typing or pasting that would
// make the text pass the limit is refused whole, nothing of it is taken,
// and the limit message shows. An edit that does not lengthen the text is
// always taken, so that a text the program set over the limit can still be
// shortened (the check on OK refuses it until then).
class DialogEdit final : public QLineEdit
{
public:
    DialogEdit(const QString& text, QWidget* parent);
    ~DialogEdit() override;

    // maxBytes < 0: no limit.
    void SetByteLimit(int maxBytes);
    int ByteLimit() const { return m_nMaxBytes; }
    // Sets the text as the program gives it, whatever its length.
    void SetTextUncut(const QString& text);

    // The message that refuses a text longer than its limit.
    static std::string LimitMessage(int maxBytes);

protected:
    bool event(QEvent* event) override;

private:
    class ByteLimitValidator;

    static bool CanEdit(const QEvent& event);

    int m_nMaxBytes = -1;
    ByteLimitValidator* m_pValidator = nullptr; // owned by this edit box
};

} // namespace fw
