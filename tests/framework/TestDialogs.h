#pragma once

#include "TestResources.h"

#include "framework/DataExchange.h"
#include "framework/Dialog.h"

#include <string>
#include <vector>

// The message that refuses a text longer than its limit.
inline std::string TooLongMessage(int maxBytes)
{
    return "Enter no more than " + std::to_string(maxBytes) +
           " bytes: a letter such as \"a\" takes 1 byte, a letter such as \"\u00e4\" takes 2.";
}

// A dialog that exchanges one of each kind: a limited text, a static text, a
// float and a second limited text, in this order.
class FormDlg : public fw::Dialog
{
public:
    FormDlg() : fw::Dialog(IDD_TEST_FORM) {}

    std::string m_strName;
    std::string m_strLabel = "From member";
    float m_fValue = 0.0f;
    std::string m_strNote;

protected:
    void DoDataExchange(fw::DataExchange& dx) override
    {
        dx.Text(IDC_TEST_NAME, m_strName, 5);
        dx.Text(IDC_TEST_LABEL, m_strLabel);
        dx.Float(IDC_TEST_VALUE, m_fValue);
        dx.Text(IDC_TEST_NOTE, m_strNote, 8);
    }
};

// Records what its buttons report; checks one radio button when it opens.
class ChoiceDlg : public fw::Dialog
{
public:
    ChoiceDlg() : fw::Dialog(IDD_TEST_CHOICE) {}

    int m_nInitialCheck = IDC_TEST_FIRST;
    std::vector<std::string> m_events;

protected:
    bool OnInitDialog() override
    {
        fw::Dialog::OnInitDialog();
        CheckRadioButton(IDC_TEST_FIRST, IDC_TEST_LAST, m_nInitialCheck);
        return true;
    }
    void OnClicked(int id) override
    {
        m_events.push_back("click " + std::to_string(id));
        fw::Dialog::OnClicked(id);
    }
    void OnDoubleClicked(int id) override
    {
        m_events.push_back("double " + std::to_string(id));
        EndDialog(100 + id);
    }
};

// A question whose default and first button is "No" (ID_CANCEL).
class QuestionDlg : public fw::Dialog
{
public:
    QuestionDlg() : fw::Dialog(IDD_TEST_NO_FIRST) {}
};
