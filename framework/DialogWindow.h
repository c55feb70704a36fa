#pragma once

#include "framework/DialogTemplate.h"
#include "framework/DialogUnits.h"

#include <QDialog>

#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;

namespace fw
{

class Dialog;

// The window of one showing of a Dialog: a fixed-size modal frame whose
// controls are built from the template at their dialog-unit rectangles.
// It passes clicks, double clicks, Escape and the caption's close box on to
// the Dialog's handlers; the Dialog decides when it ends.
class DialogWindow final : public QDialog
{
public:
    DialogWindow(Dialog& owner, const DialogTemplate& dialogTemplate, QWidget* parent);
    ~DialogWindow() override;

    const DialogTemplate& Template() const { return m_template; }
    const DialogUnits& Units() const { return m_units; }

    // The control with an id (the first, should two share one); nullptr for
    // IDC_STATIC and for ids the template does not have.
    QWidget* Control(int id) const;
    // The template line a control was made from; nullptr as for Control.
    const ControlTemplate* ControlLine(int id) const;

    std::string ControlText(int id) const;
    void SetControlText(int id, const std::string& text);
    // An edit box refuses typing and pasting that would take its text past
    // this many bytes of UTF-8 (characters, for plain ASCII), with the limit
    // message; see DialogEdit. Text that the program sets is not cut.
    void SetTextLimit(int id, int maxBytes);
    bool IsChecked(int id) const;
    // Drop-down lists: their items and the one chosen (-1: none). Setting
    // them from the program sends no change to the dialog.
    void SetListItems(int id, const std::vector<std::string>& items);
    int ListSelection(int id) const;
    void SetListSelection(int id, int index);
    void CheckRadioButton(int firstId, int lastId, int checkId);
    void FocusControl(int id, bool selectText);
    void FocusFirstTabStop();

    bool IsEnded() const { return m_bEnded; }

    // The end of the dialog with a result (see Dialog::EndDialog).
    void done(int result) override;
    // Escape and the caption's close box.
    void reject() override;
    // Qt's own way of accepting goes through the Dialog's OK handling.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QWidget* CreateControl(const ControlTemplate& line);
    QWidget* CreateStaticText(const ControlTemplate& line);
    QWidget* CreateEditBox(const ControlTemplate& line);
    QWidget* CreatePushButton(const ControlTemplate& line);
    QWidget* CreateGroupBox(const ControlTemplate& line);
    QWidget* CreateRadioButton(const ControlTemplate& line);
    QWidget* CreatePicture(const ControlTemplate& line);
    QWidget* CreateDropDownList(const ControlTemplate& line);
    void PlaceControl(QWidget* control, const ControlTemplate& line);
    static int WholeHeight(const QWidget& control);
    void ShowLabelText(QLabel& label, const ControlTemplate& line, const QString& text);
    bool HoldsOneLine(const QLabel& label, const ControlTemplate& line, const QString& text) const;
    void FitOneLine(QLabel& label, const ControlTemplate& line, const QString& text);
    int FreeLeftEdge(const ControlTemplate& line) const;
    int FreeRightEdge(const ControlTemplate& line) const;
    void ConnectButton(QAbstractButton* button, int id);

    Dialog& m_owner;
    const DialogTemplate& m_template;
    DialogUnits m_units;
    std::map<int, QWidget*> m_controls;
    std::map<int, const ControlTemplate*> m_lines;
    QButtonGroup* m_pRadioGroup = nullptr;
    bool m_bPreviousWasRadio = false;
    bool m_bEnded = false;
};

} // namespace fw
