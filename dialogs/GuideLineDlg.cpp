/*
 * Fills a list of preset indices, copies a picked one into the edit box, and on OK parses the
 * box's text into an index and a value. The edit box is what counts: the list only writes into it
 * and is not read on OK. List positions are one ahead of GUIDE_CHOICES, since position 0 means no
 * line.
 */
#include "dialogs/GuideLineDlg.h"

#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "res/ResourceIds.h"
#include "res/SelectionMessages.h"
#include "selection/GuideLine.h"

#include <iterator>
#include <vector>

namespace
{
// The list: none, the classic indices, then one typed.
constexpr int CHOICE_NONE = 0;
// One past the last classic entry: with three choices, those take positions 1 to 3 and this one is
// 4.
constexpr int CHOICE_TYPED = static_cast<int>(std::size(msg::GUIDE_CHOICES)) + 1;

std::string ChoiceItem(const msg::CGuideChoice& choice)
{
    // The message must contain both placeholders: without one, find returns npos and replace
    // throws std::out_of_range.
    std::string strItem = msg::GUIDE_CHOICE_ITEM;
    strItem.replace(strItem.find("%1"), 2, choice.pszUse);
    strItem.replace(strItem.find("%2"), 2, choice.pszIndex);
    return strItem;
}

int ChoiceOf(const std::string& strIndex)
{
    if (strIndex.empty())
        return CHOICE_NONE;
    for (std::size_t i = 0; i < std::size(msg::GUIDE_CHOICES); ++i)
        if (strIndex == msg::GUIDE_CHOICES[i].pszIndex)
            return static_cast<int>(i) + 1;
    return CHOICE_TYPED;
}
}  // namespace

CGuideLineDlg::CGuideLineDlg(fw::Window* pParent) : fw::Dialog(IDD_GUIDE_LINE, pParent) {}

bool CGuideLineDlg::OnInitDialog()
{
    std::vector<std::string> items = {msg::GUIDE_NONE};
    for (const msg::CGuideChoice& choice : msg::GUIDE_CHOICES)
        items.push_back(ChoiceItem(choice));
    items.emplace_back(msg::GUIDE_TYPED);
    SetListItems(IDC_GUIDE_CHOICE, items);
    const bool bFocusFirst = fw::Dialog::OnInitDialog();
    // Makes the list agree with an index the caller set beforehand; one that matches no preset
    // selects the typed entry.
    SetListSelection(IDC_GUIDE_CHOICE, ChoiceOf(m_strIndex));
    return bFocusFirst;
}

void CGuideLineDlg::DoDataExchange(fw::DataExchange& dx)
{
    dx.Text(IDC_GUIDE_INDEX, m_strIndex);
    dx.Text(IDC_GUIDE_VALUE, m_strValue);
}

void CGuideLineDlg::OnSelChange(int id)
{
    if (id != IDC_GUIDE_CHOICE)
        return;
    // A classic index is written into the box, where it may be changed.
    const int nChoice = GetListSelection(IDC_GUIDE_CHOICE);
    // The typed entry, and a list with nothing selected, leave the box as it is.
    if (nChoice == CHOICE_NONE)
        SetControlText(IDC_GUIDE_INDEX, "");
    else if (nChoice > 0 && nChoice < CHOICE_TYPED)
        SetControlText(IDC_GUIDE_INDEX, msg::GUIDE_CHOICES[nChoice - 1].pszIndex);
}

void CGuideLineDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const auto trimmed = [](std::string strText) {
        // For a text of blanks only, this erase gets npos as its count and empties it; below, npos
        // + 1 wraps to 0, which does nothing to an empty string.
        strText.erase(0, strText.find_first_not_of(" \t"));
        strText.erase(strText.find_last_not_of(" \t") + 1);
        return strText;
    };
    m_strIndex = trimmed(m_strIndex);
    m_strValue = trimmed(m_strValue);
    // Without an index nothing is parsed, so a value from an earlier attempt must be cleared here.
    // m_index is not cleared, so HasIndex has to be asked before Index is used.
    m_dValue = 0.0;
    if (!m_strIndex.empty())
    {
        const std::string strSpec = m_strValue.empty() ? m_strIndex : m_strIndex + "=" + m_strValue;
        std::string strError;
        if (!CGuideLine::ParseSpec(strSpec, m_index, m_dValue, strError))
        {
            fw::ShowMessageBox(msg::GUIDE_REFUSED + strError);
            return;  // the dialog stays open with what the user typed
        }
    }
    EndDialog(ID_OK);
}
