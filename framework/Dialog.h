#pragma once

#include "framework/Window.h"

#include <QPointer>

#include <string>
#include <vector>

namespace fw
{

class DataExchange;
class DialogWindow;

// A modal dialog over a dialog template of the resources. The object lives as
// long as its owner wants; its window exists only while it is shown: each
// DoModal builds the window from the template, runs OnInitDialog (which moves
// the members into the controls), and tears the window down again when the
// dialog ends. The window has one owner: the dialog deletes it when the
// dialog ends; should the parent widget go first, Qt deletes the window as
// its child and the dialog only forgets it.
class Dialog : public Window
{
public:
    explicit Dialog(int templateId, Window* parent = nullptr);
    ~Dialog() override;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Shows the dialog through the current modal host. The result is ID_OK,
    // ID_CANCEL or the value given to EndDialog; -1 when the resources hold no
    // template of this dialog.
    int DoModal();

    int TemplateId() const { return m_nTemplateId; }

    // The open window; nullptr between showings.
    QWidget* NativeWidget() const override;

    // For modal hosts: build the window of one showing (nullptr when there is
    // no template) and destroy it after the dialog has ended.
    DialogWindow* CreateDialogWindow();
    void DestroyDialogWindow();

protected:
    // Moves the members into the controls; true lets the framework give the
    // focus to the first control reached with Tab.
    virtual bool OnInitDialog();
    // Moves members to and from controls; the base exchanges nothing.
    virtual void DoDataExchange(DataExchange& dx);
    // Button id 1 (and the default action): validate, then end with ID_OK.
    virtual void OnOK();
    // Button id 2, Escape and the caption's close box: end with ID_CANCEL.
    virtual void OnCancel();
    // A click on a button; the base maps ID_OK and ID_CANCEL to OnOK and OnCancel.
    virtual void OnClicked(int id);
    // A double click on a button; the base does nothing.
    virtual void OnDoubleClicked(int id);
    // The user chose another item of a drop-down list; the base does nothing.
    virtual void OnSelChange(int id);

    // Moves the members into the controls (false) or, validating, back into
    // the members (true). False when a value was refused; the user has then
    // been told and the dialog stays open.
    bool UpdateData(bool saveAndValidate = true);
    void EndDialog(int result);

    // Controls by id while the dialog is open; nothing happens between showings.
    bool HasControl(int id) const;
    std::string GetControlText(int id) const;
    void SetControlText(int id, const std::string& text);
    void CheckRadioButton(int firstId, int lastId, int checkId);
    bool IsDlgButtonChecked(int id) const;
    // Gives a control the focus; OnInitDialog then returns false.
    void FocusControl(int id);
    // The items of a drop-down list, and the one chosen (-1: none).
    void SetListItems(int id, const std::vector<std::string>& items);
    int GetListSelection(int id) const;
    void SetListSelection(int id, int index);

private:
    friend class DialogWindow; // delivers the window's events to the handlers

    QWidget* ParentWidget() const;

    int m_nTemplateId;
    Window* m_pParentWnd;
    QPointer<DialogWindow> m_pWindow; // null once the window is gone, whoever deleted it
};

} // namespace fw
