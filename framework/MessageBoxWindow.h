#pragma once

#include <QMessageBox>

#include <string>

class QSpacerItem;

namespace fw
{

// The program's message box: a warning with an OK button only, in the
// dialogs' font. Its button is a dialog button (50 x 14 dialog units, no
// picture), and the box is at least as wide as its caption needs in the
// title font, so that the caption shows whole.
class MessageBoxWindow final : public QMessageBox
{
public:
    MessageBoxWindow(const std::string& caption, const std::string& text, QWidget* parent);
    ~MessageBoxWindow() override;

    // The width the caption takes in the title bar: its text in the title
    // font, with room for the window's icon and close box.
    int CaptionWidth() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeDialogButton(QPushButton& button) const;
    void KeepCaptionWidth();

    QSpacerItem* m_pCaptionRoom = nullptr; // owned by the layout
};

} // namespace fw
