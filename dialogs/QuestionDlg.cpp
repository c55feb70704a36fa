/*
 * Shows the caller's question in a text control, on the default template or one the caller names.
 */
#include "dialogs/QuestionDlg.h"

#include "framework/DataExchange.h"

CQuestionDlg::CQuestionDlg(std::string text, fw::Window* pParent, int nTemplateId)
    : fw::Dialog(nTemplateId, pParent), m_strText(std::move(text))
{
}

void CQuestionDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_QUESTION_TEXT, m_strText);
}
