#include "framework/DialogEdit.h"

#include "framework/MessageBox.h"

#include <QEvent>
#include <QValidator>

#include <utility>

namespace fw
{
namespace
{

qsizetype Utf8Size(const QString& text)
{
    return text.toUtf8().size();
}

} // namespace

// Judges each change of the edit box's text against the limit and notes a
// refusal, which the edit box reports once the event that made it is done:
// a message box must not open in the middle of the edit's own handling.
class DialogEdit::ByteLimitValidator final : public QValidator
{
public:
    explicit ByteLimitValidator(DialogEdit& edit) : QValidator(&edit), m_edit(edit), m_strCurrent(edit.text())
    {
        connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_strCurrent = text; });
    }

    void SetUncut(bool uncut) { m_bUncut = uncut; }
    void ForgetRefusal() { m_bRefused = false; }
    bool TakeRefusal() { return std::exchange(m_bRefused, false); }

    State validate(QString& input, int&) const override
    {
        const int limit = m_edit.ByteLimit();
        if (m_bUncut || limit < 0 || Utf8Size(input) <= limit || Utf8Size(input) <= Utf8Size(m_strCurrent))
            return Acceptable;
        m_bRefused = true;
        return Invalid; // the edit box undoes the whole insertion
    }

private:
    const DialogEdit& m_edit;
    QString m_strCurrent;
    bool m_bUncut = false;
    mutable bool m_bRefused = false;
};

DialogEdit::DialogEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

DialogEdit::~DialogEdit() = default;

void DialogEdit::SetByteLimit(int maxBytes)
{
    m_nMaxBytes = maxBytes;
    if (m_pValidator == nullptr)
    {
        m_pValidator = new ByteLimitValidator(*this);
        setValidator(m_pValidator);
    }
}

void DialogEdit::SetTextUncut(const QString& text)
{
    if (m_pValidator != nullptr)
        m_pValidator->SetUncut(true);
    setText(text);
    if (m_pValidator != nullptr)
        m_pValidator->SetUncut(false);
}

std::string DialogEdit::LimitMessage(int maxBytes)
{
    // The limit counts bytes of UTF-8, which the message says in words a
    // user can act on.
    return "Enter no more than " + std::to_string(maxBytes) +
           " bytes: a letter such as \"a\" takes 1 byte, a letter such as \"\u00e4\" takes 2.";
}

bool DialogEdit::event(QEvent* event)
{
    if (m_pValidator == nullptr || !CanEdit(*event))
        return QLineEdit::event(event);
    m_pValidator->ForgetRefusal();
    const QString before = text();
    const bool handled = QLineEdit::event(event);
    // An undo is never refused, even when it lengthens the text.
    if (m_pValidator->TakeRefusal() && text() == before)
        ShowMessageBox(LimitMessage(m_nMaxBytes));
    return handled;
}

// The events through which a user changes the text: keys (typing, the paste
// and undo keys), input methods, a drop, the middle button's paste, and the
// context menu's commands.
bool DialogEdit::CanEdit(const QEvent& event)
{
    switch (event.type())
    {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace fw
