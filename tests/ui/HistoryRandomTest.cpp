// A long seeded random sequence of changes, undos, redos, saves and
// Database Updates in the program, checked against a model: the states the
// library went through, each the whole tree in order with every material's
// texts, time and stored values, and the unit system. An undo must give the
// state before the change, a redo the state after it, and the window's tree
// and the changed flag must follow.
#include "LibraryFixture.h"

#include "database/BinaryFile.h"
#include "database/CategoryWalk.h"
#include "database/MatCategory.h"
#include "database/MatData.h"
#include "database/MatDataList.h"
#include "database/MatDatabase.h"
#include "database/Material.h"
#include "document/LibraryHistory.h"
#include "document/MatClipboard.h"
#include "document/PropertyValueCache.h"
#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "res/EditMessages.h"
#include "res/Messages.h"
#include "res/ResourceIds.h"
#include "views/MatListModel.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <random>
#include <sstream>
#include <unordered_set>

namespace
{

// Title of the question asked when a material is added or pasted whose type the library already
// holds in another category.
constexpr const char* kShare = "Confirmation of Data Sharing";

// One state of the library, kept as text lines so that two states compare with a plain equality
// and a failure can print them readably. The tree lines come from the window, so a view that lags
// behind the database makes the states differ.
struct State
{
    std::vector<std::string> library;
    std::vector<std::string> tree;
    bool operator==(const State&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of State.
void PrintTo(const State& state, std::ostream* out)
{
    for (const std::string& line : state.library)
        *out << "\n  " << line;
    for (const std::string& line : state.tree)
        *out << "\n  tree: " << line;
}

// Climbs from the category to the root and puts each name in front: for Steels under Metals the
// path is "Steels", then "Metals/Steels". The root has no parent and is left out, so its own path
// is empty. Item takes paths of this form.
std::string PathOf(const CMatCategory* category)
{
    std::string path;
    for (; category != nullptr && category->GetParent() != nullptr; category = category->GetParent())
        path = category->GetName() + (path.empty() ? "" : "/" + path);
    return path;
}

} // namespace

class HistoryRandomTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so its failure has to be
        // checked here before the library is opened.
        if (HasFatalFailure())
            return;
        m_pDoc = Open(SampleLibrary("random"));
        ASSERT_NE(m_pDoc, nullptr);
        // State 0 is the library as opened. m_nPlace and m_nSaved are both 0, so it also counts as
        // saved.
        m_states.push_back(Now());
    }

    CMatDatabase& Database() const { return *m_pDoc->GetDatabase(); }
    bool Run(int id) const { return Frame().ExecuteCommand(id); }

    State Now() const
    {
        State state;
        state.library.push_back("unit system " + std::to_string(Database().GetUnitSystem()));
        // The values are read from the data file on each call and not taken from blocks loaded in
        // memory, so a change that was never stored does not show up in the state.
        CBinaryFile file(Database().GetDataFile(), CBinaryFile::Mode::Read);
        WalkCategories(Database().GetRoot(), [&](CMatCategory* category) {
            state.library.push_back("[" + PathOf(category) + "]");
            for (const CMaterial* entry = category->GetFirstMaterial(); entry != nullptr; entry = entry->GetNext())
            {
                std::ostringstream line;
                line << "  " << entry->GetType() << " | " << entry->GetDescription() << " | "
                     << entry->GetTime()->FormatListTime();
                CPropertyValueCache::Values values{};
                if (!CPropertyValueCache::ReadValues(file, *entry, values))
                    line << " | unreadable";
                // The stream prints six significant digits, which is enough for the values
                // MakeChange sets: 123 times 1e9 appears as 1.23e+11.
                for (double value : values)
                    line << " | " << value;
                state.library.push_back(line.str());
            }
            return true;
        });
        state.tree = TreeLines(Tree(*m_pDoc));
        return state;
    }

    // All categories, or those with materials.
    std::vector<CMatCategory*> Categories(bool bWithMaterials) const
    {
        std::vector<CMatCategory*> categories;
        WalkCategories(Database().GetRoot(), [&](CMatCategory* category) {
            if (!bWithMaterials || category->GetFirstMaterial() != nullptr)
                categories.push_back(category);
            return true;
        });
        return categories;
    }
    // The items must not be empty: size() - 1 would wrap round to the largest std::size_t. Callers
    // return early on an empty list, or pick from all categories, where the root is present.
    template <typename T>
    T Pick(const std::vector<T>& items)
    {
        return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(m_random)];
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    std::vector<CMaterial*> EntriesOf(const CMatCategory* category) const
    {
        std::vector<CMaterial*> entries;
        for (CMaterial* entry = category->GetFirstMaterial(); entry != nullptr; entry = entry->GetNext())
            entries.push_back(entry);
        return entries;
    }

    // The window shows the category and its list has some of its rows selected.
    std::vector<std::string> ShowAndSelect(CMatCategory* category)
    {
        Click(Tree(*m_pDoc), Item(Tree(*m_pDoc), PathOf(category)));
        const CMatListView& list = List(*m_pDoc);
        QItemSelectionModel& selection = *list.ListCtrl()->selectionModel();
        selection.clearSelection();
        std::vector<std::string> chosen;
        for (int row = 0; row < list.GetItemCount(); ++row)
        {
            // Each row is taken by the toss of a coin. The last one is taken regardless if none
            // was before it, so a category with materials always yields a selection: with three
            // rows and three failed tosses, row 2 is chosen.
            if (Chance(0.5) || (chosen.empty() && row + 1 == list.GetItemCount()))
            {
                selection.select(list.Model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
                chosen.push_back(list.GetItemText(row, 0));
            }
        }
        return chosen;
    }

    // One change through the program; false when this one had nothing to act on.
    bool MakeChange()
    {
        // Counted up on each call, even when the change comes to nothing or is undone later, so a
        // new name never meets one used earlier.
        const std::string fresh = std::to_string(++m_nNames);
        // Eleven equally likely draws. Kinds with two case labels come up twice as often as those
        // with one; 10 falls to the default, the unit system.
        switch (std::uniform_int_distribution<int>(0, 10)(m_random))
        {
        case 0:
            return m_pDoc->InsertCategory(Pick(Categories(false)), "C" + fresh) != nullptr;
        case 1:
        case 2:
        {
            std::vector<CMatCategory*> categories = Categories(false);
            categories.erase(categories.begin()); // the root
            if (categories.empty())
                return false;
            CMatCategory* category = Pick(categories);
            if (Chance(0.5))
                return m_pDoc->RenameCategory(category, "R" + fresh);
            // Half of the draws rename, a quarter delete and a quarter do nothing, which keeps
            // deletions from emptying the library too quickly.
            return Chance(0.5) && m_pDoc->DeleteCategory(category) != 0;
        }
        case 3:
        {
            // Add a Material: a new type, or a shortcut of one the library has.
            Click(Tree(*m_pDoc), Item(Tree(*m_pDoc), PathOf(Pick(Categories(false)))));
            std::string type = "T" + fresh;
            const CMatCategory* shown = m_pDoc->ChosenCategory();
            if (Database().GetDataList()->GetHead() != nullptr && Chance(0.4))
                type = Database().GetDataList()->GetHead()->GetType();
            // Left before any dialog is expected, since an answer nobody asks for would fail the
            // Done check after the step.
            if (Database().FindMaterial(const_cast<CMatCategory*>(shown), type.c_str()) != nullptr)
                return false;
            m_host.ExpectDialog("Material Type").Type(IDC_MAT_TYPE, type).Type(IDC_MAT_DESCRIPTION, "d" + fresh).Press(ID_OK);
            // A type the library already has brings a second question after the type dialog, so
            // its answer is queued second.
            if (Database().FindData(type.c_str()) != nullptr)
                m_host.ExpectDialog(kShare).Press(ID_OK);
            return Run(ID_LIST_ADD_MATERIAL);
        }
        case 4:
        case 5:
        {
            const std::vector<CMatCategory*> filled = Categories(true);
            if (filled.empty())
                return false;
            CMaterial* entry = Pick(EntriesOf(Pick(filled)));
            const int kind = std::uniform_int_distribution<int>(0, 2)(m_random);
            if (kind == 0)
            {
                // The property sheet's OK: values into the loaded block, then stored.
                CBinaryFile file(Database().GetDataFile(), CBinaryFile::Mode::Read);
                if (!entry->LoadData(file))
                    return false;
                file.Close();
                // Both values follow the name counter, so successive edits differ: with the
                // counter at 123 the modulus is 1.23e11 and the density 123 % 97 = 26.
                entry->SetValue(ROW_ELASTIC_MODULUS, 1e9 * static_cast<double>(m_nNames));
                entry->SetValue(ROW_MASS_DENSITY, static_cast<double>(m_nNames % 97));
                m_pDoc->StoreValues(*entry);
                return true;
            }
            if (kind == 1)
            {
                m_pDoc->DescribeMaterial(*entry, "D" + fresh);
                return true;
            }
            return m_pDoc->RenameMaterial(*entry, "N" + fresh, entry->GetDescription());
        }
        case 6:
        case 7:
        {
            const std::vector<CMatCategory*> filled = Categories(true);
            if (filled.empty())
                return false;
            ShowAndSelect(Pick(filled));
            // Cutting asks nothing; deleting asks for confirmation, so an answer is queued for
            // that branch alone.
            if (Chance(0.5))
                return Run(ID_EDIT_CUT);
            m_host.ExpectDialog("Deletion Confirmation").Press(ID_OK);
            return Run(ID_EDIT_DELETE_MATERIALS);
        }
        case 8:
        case 9:
            return Paste();
        default:
        {
            // Adding 1 to 4 modulo 5 never gives the current system, so the step is a real change:
            // from system 3 with a draw of 2 it is (3 + 1 + 2) % 5 = 1. The radio buttons' ids
            // follow one another in the same order.
            const int system = (Database().GetUnitSystem() + 1 + std::uniform_int_distribution<int>(0, 3)(m_random)) % 5;
            m_host.ExpectDialog("Unit Systems").Press(IDC_UNIT_SI_METER + system).Press(ID_OK);
            return Run(ID_EDIT_UNIT_SYSTEM);
        }
        }
    }

    // Copies rows of one category and pastes them into another, answering
    // the questions the paste asks; false when it placed nothing.
    bool Paste()
    {
        const std::vector<CMatCategory*> filled = Categories(true);
        if (filled.empty())
            return false;
        ShowAndSelect(Pick(filled));
        if (!Run(ID_EDIT_COPY))
            return false;
        CMatCategory* target = Pick(Categories(false));
        Click(Tree(*m_pDoc), Item(Tree(*m_pDoc), PathOf(target)));
        CMatClipboard& buffer = m_pApp->m_clipboard;
        // The types in the target are noted before the paste, because afterwards the pasted ones
        // would be among them.
        std::unordered_set<std::string> inTarget;
        for (const CMaterial* entry : EntriesOf(target))
            inTarget.insert(entry->GetType());
        int questions = 0;
        // Counts the copies that would raise the sharing question: not in the target, but known to
        // the library. The buffer keeps its own position, so each pass starts again with First.
        for (CMaterial* copy = buffer.First(); copy != nullptr; copy = buffer.Next())
            questions += !inTarget.contains(copy->GetType()) && Database().FindData(copy->GetType()) != nullptr;
        bool bAsked = false;
        bool bPlaces = false;
        for (CMaterial* copy = buffer.First(); copy != nullptr; copy = buffer.Next())
        {
            // Expectations are queued in the buffer's order, as the paste goes through it. With A
            // in the target and B and C elsewhere in the library, questions is 2: a message for A,
            // then one dialog at B answered with Yes to All, and none for C.
            if (inTarget.contains(copy->GetType()))
                m_host.ExpectMessage(msg::SAME_MATERIAL_TYPE + std::string("\n") + copy->GetType());
            else if (Database().FindData(copy->GetType()) != nullptr && !bAsked)
            {
                m_host.ExpectDialog(kShare).Press(questions > 1 ? IDC_YES_TO_ALL : ID_OK);
                bAsked = true;
            }
            bPlaces = bPlaces || !inTarget.contains(copy->GetType());
        }
        Run(ID_EDIT_PASTE);
        return bPlaces;
    }

    // After an undo or redo: the library is in the state the model holds.
    void ExpectState(std::size_t nPlace, const char* pszHow)
    {
        EXPECT_EQ(Now(), m_states[nPlace]) << pszHow << " to state " << nPlace << " after " << m_nSteps << " steps";
        // The changed flag must be clear exactly at the saved state. Saved at 3, an undo to 2 sets
        // it and a redo to 3 clears it again.
        EXPECT_EQ(m_pDoc->IsChanged(), nPlace != m_nSaved) << pszHow << " to state " << nPlace;
    }

    CVorlinDoc* m_pDoc = nullptr;
    // The fixed seed repeats the same sequence on each run with the same standard library, so a
    // failing step number can be reached again.
    std::mt19937 m_random{20270427};
    std::vector<State> m_states; // the model: the library's states, oldest first
    std::size_t m_nPlace = 0;    // the state the library is in
    std::size_t m_nSaved = 0;    // the state its files hold
    int m_nNames = 0;
    int m_nSteps = 0;
};

TEST_F(HistoryRandomTest, ASeededSequenceOfChangesUndosAndRedosFollowsTheModel)
{
    // Stops at the first failure, since every later comparison would build on a state that is
    // already wrong.
    for (m_nSteps = 0; m_nSteps < 600 && !HasFailure(); ++m_nSteps)
    {
        const int roll = std::uniform_int_distribution<int>(0, 99)(m_random);
        if (roll < 50)
        {
            const State before = Now();
            const bool bChanged = MakeChange();
            ASSERT_TRUE(m_host.Done()) << "step " << m_nSteps;
            const State after = Now();
            if (!bChanged || after == before)
                continue; // nothing the history would hold
            // A new change drops the states a redo could have reached. With states 0 to 5 and the
            // library in 3, states 4 and 5 go and the new one becomes state 4.
            m_states.resize(m_nPlace + 1);
            m_states.push_back(after);
            ++m_nPlace;
            // In that example a save at 4 or 5 is lost, as 4 now names another state, while a save
            // at 3 still counts. The largest std::size_t matches no place, so the library counts
            // as changed until the next save.
            if (m_nSaved >= m_nPlace)
                m_nSaved = static_cast<std::size_t>(-1); // the saved state can no longer be reached
        }
        else if (roll < 75)
        {
            if (m_nPlace == 0)
                continue;
            ASSERT_TRUE(Run(ID_EDIT_UNDO));
            ExpectState(--m_nPlace, "undo");
        }
        else if (roll < 90)
        {
            if (m_nPlace + 1 >= m_states.size())
                continue;
            ASSERT_TRUE(Run(ID_EDIT_REDO));
            ExpectState(++m_nPlace, "redo");
        }
        else if (roll < 95)
        {
            ASSERT_TRUE(Run(ID_FILE_SAVE)); // compacting once deletions pass ten
            // The states are kept, so undo must still work back past a save; just the place that
            // counts as unchanged moves.
            m_nSaved = m_nPlace;
            EXPECT_EQ(Now(), m_states[m_nPlace]);
        }
        else
        {
            ASSERT_TRUE(Run(ID_FILE_DATABASE_UPDATE));
            // An update writes the files as well, so the current state becomes the saved one, and
            // the history must survive it.
            m_nSaved = m_nPlace;
            EXPECT_EQ(Now(), m_states[m_nPlace]) << "an update changes no content";
        }
    }
    // Everything undone, then everything redone again.
    while (m_nPlace > 0 && !HasFailure())
    {
        ASSERT_TRUE(Run(ID_EDIT_UNDO));
        ExpectState(--m_nPlace, "undo all");
    }
    // Runs to the newest state of the model, beyond where the random part ended if redos were
    // still open there.
    while (m_nPlace + 1 < m_states.size() && !HasFailure())
    {
        ASSERT_TRUE(Run(ID_EDIT_REDO));
        ExpectState(++m_nPlace, "redo all");
    }
    // Counts the states left in the model; those dropped by a change after an undo are not among
    // them.
    EXPECT_GT(m_states.size(), 50u) << "a sequence long enough to mean something";
}
