/*
 * Shows the text handed to the constructor in one dialog control, filled through the data
 * exchange.
 */
#include "views/QuestionDlg.h"

#include "framework/DataExchange.h"
#include "res/ResourceIds.h"

CQuestionDlg::CQuestionDlg(std::string text, fw::Window* pParent)
    : fw::Dialog(IDD_QUESTION, pParent), m_strText(std::move(text))
{
}

void CQuestionDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_QUESTION_TEXT, m_strText);
}
