// A library document's history: Undo and Redo, the Edit menu's texts for
// them, and what the history needs when the library's files are rewritten.
#include "document/VorlinDoc.h"

#include "database/MatDatabase.h"
#include "document/HistoryStep.h"
#include "framework/CommandState.h"
#include "framework/CommandTable.h"
#include "framework/MessageBox.h"
#include "res/HistoryMessages.h"
#include "res/ResourceIds.h"

#include <algorithm>
#include <string>

namespace
{

// A menu item's text with the change's name after its words, before the
// keys: "U&ndo\tCtrl+Z" becomes "U&ndo Paste\tCtrl+Z".
std::string NamedItem(const char* pszItem, const CHistoryStep* pStep)
{
    std::string text = pszItem;
    if (pStep != nullptr)
        text.insert(std::min(text.find('\t'), text.size()), std::string(" ") + pStep->Name());
    return text;
}

// The same as the user reads it in a message: "Undo Paste".
std::string ItemWords(const char* pszItem, const CHistoryStep& step)
{
    std::string words = NamedItem(pszItem, &step);
    words.erase(std::min(words.find('\t'), words.size()));
    std::erase(words, '&');
    return words;
}

} // namespace

void CVorlinDoc::AddHistoryCommands()
{
    fw::CommandTable& commands = Commands();
    commands.Add(ID_EDIT_UNDO, [this] { UndoEdit(); });
    commands.AddUpdate(ID_EDIT_UNDO, [this](fw::CommandState& state) {
        state.Enable(m_history.NextUndo() != nullptr);
        state.SetText(NamedItem(msg::UNDO_ITEM, m_history.NextUndo()));
    });
    commands.Add(ID_EDIT_REDO, [this] { RedoEdit(); });
    commands.AddUpdate(ID_EDIT_REDO, [this](fw::CommandState& state) {
        state.Enable(m_history.NextRedo() != nullptr);
        state.SetText(NamedItem(msg::REDO_ITEM, m_history.NextRedo()));
    });
}

void CVorlinDoc::RecordStep(std::unique_ptr<CHistoryStep> step)
{
    m_history.Record(std::move(step));
}

void CVorlinDoc::UndoEdit()
{
    PlayHistory(true);
}

void CVorlinDoc::RedoEdit()
{
    PlayHistory(false);
}

void CVorlinDoc::PlayHistory(bool bUndo)
{
    const CHistoryStep* step = bUndo ? m_history.NextUndo() : m_history.NextRedo();
    if (step == nullptr)
        return;
    const std::string words = ItemWords(bUndo ? msg::UNDO_ITEM : msg::REDO_ITEM, *step);
    switch (bUndo ? m_history.Undo(*this) : m_history.Redo(*this))
    {
    case CHistoryStep::Outcome::Done:
        // Back at the place of the last save, the library is as saved.
        m_bChanged = m_history.IsAtSavePoint() ? 0 : 1;
        break;
    case CHistoryStep::Outcome::Refused:
        fw::ShowMessageBox(msg::HISTORY_REFUSED + words);
        break;
    case CHistoryStep::Outcome::Unwritten:
        fw::ShowMessageBox(msg::HISTORY_NOT_WRITTEN + std::string(m_pDatabase->GetDataFile()));
        break;
    case CHistoryStep::Outcome::Failed:
        m_bChanged = 1;
        fw::ShowMessageBox(msg::HISTORY_WRITE_FAILED + std::string(m_pDatabase->GetDataFile()));
        break;
    }
}

void CVorlinDoc::KeepHistoryRecords()
{
    if (!m_history.KeepRecordsFrom(m_pDatabase->GetDataFile()))
        fw::ShowMessageBox(msg::HISTORY_SHORTENED + std::string(m_pDatabase->GetDataFile()));
}
