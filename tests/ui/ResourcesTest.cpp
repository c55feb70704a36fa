// The resource tables as the program's windows find them.
#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"

#include "framework/BitmapLoader.h"
#include "framework/Dialog.h"
#include "framework/ResourceModule.h"
#include "framework/testing/OpenedDialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <set>

using fw::ResourceModule;

TEST(StringTable, HoldsTheProgramsTexts)
{
    const struct
    {
        int id;
        const char* text;
    } cases[] = {
        {100, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
        {103, "Date"},
        {104, "Time"},
        {128, "Vorlin V3.0"},
        {129, "\nVorlin\nVorlin\n\n\nVorlin.Document\nVorlin Document"},
        {57344, "Vorlin for Teldane"},
        {57345, "Ready"},
        {59137, "CAP"},
        {59138, "NUM"},
        {59139, "SCRL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceModule::LoadText(c.id), c.text) << c.id;
}

TEST(StringTable, HoldsAPromptAndTooltipForEveryFrameworkCommand)
{
    const struct
    {
        int id;
        const char* text;
    } cases[] = {
        {57600, "Create a new document\nNew"},
        {57601, "Open an existing document\nOpen"},
        {57602, "Close the active document\nClose"},
        {57603, "Save the active document\nSave"},
        {57604, "Save the active document with a new name\nSave As"},
        {57607, "Print the active document\nPrint"},
        {57634, "Copy the selection and put it on the Clipboard\nCopy"},
        {57635, "Cut the selection and put it on the Clipboard\nCut"},
        {57637, "Insert Clipboard contents\nPaste"},
        {57643, "Undo the last action\nUndo"},
        {57644, "Redo the previously undone action\nRedo"},
        {57648, "Open another window for the active document\nNew Window"},
        {57649, "Arrange icons at the bottom of the window\nArrange Icons"},
        {57650, "Arrange windows so they overlap\nCascade Windows"},
        {57651, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {57664, "Display program information, version number and copyright\nAbout"},
        {57665, "Quit the application; prompts to save documents\nExit"},
        {57680, "Switch to the next window pane\nNext Pane"},
        {57681, "Switch back to the previous window pane\nPrevious Pane"},
        {59392, "Show or hide the toolbar\nToggle ToolBar"},
        {59393, "Show or hide the status bar\nToggle StatusBar"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceModule::LoadText(c.id), c.text) << c.id;
    for (int id = 32808; id <= 32814; ++id)
        EXPECT_FALSE(ResourceModule::HasString(id)) << "the program's own command " << id << " has no prompt";
}

TEST(DialogTemplates, EveryDialogHasItsCaptionSizeAndFont)
{
    const struct
    {
        int id;
        const char* caption;
        int cx;
        int cy;
        const char* font;
    } cases[] = {
        {100, "About Vorlin", 177, 171, "MS Sans Serif"},
        {136, "Physical Constants", 296, 101, "System"},
        {137, "Stress Limits", 296, 101, "System"},
        {147, "Category", 146, 49, "MS Sans Serif"},
        {148, "Material Type", 183, 74, "MS Sans Serif"},
        {149, "Confirmation of Data Sharing", 203, 74, "MS Sans Serif"},
        {151, "Material Search", 151, 49, "MS Sans Serif"},
        {156, "Unit Systems", 181, 143, "MS Sans Serif"},
        {162, "Update Confirm", 203, 111, "MS Sans Serif"},
        {167, "Confirmation of Shortcut Rename", 203, 74, "MS Sans Serif"},
        {168, "Deletion Confirmation", 203, 74, "MS Sans Serif"},
        {43000, "Library Locked", 228, 117, "MS Sans Serif"},
        {44010, "Open from Server", 277, 92, "MS Sans Serif"},
        {44011, "Publish", 277, 92, "MS Sans Serif"},
        {44012, "Compare with Server", 277, 123, "MS Sans Serif"},
        {42100, "Find by Property", 380, 152, "MS Sans Serif"},
        {40000, "Please Confirm", 280, 136, "MS Sans Serif"},
        {40100, "Implausible Values", 320, 176, "MS Sans Serif"},
        {40002, "Confirmation of Data Sharing", 203, 74, "MS Sans Serif"},
        {42200, "Guide Line", 320, 94, "MS Sans Serif"},
    };
    EXPECT_EQ(DialogTemplates().size(), std::size(cases));
    for (const auto& c : cases)
    {
        const fw::DialogTemplate* dialog = ResourceModule::FindDialog(c.id);
        ASSERT_NE(dialog, nullptr) << c.id;
        EXPECT_STREQ(dialog->caption, c.caption);
        EXPECT_EQ(dialog->cx, c.cx) << c.caption;
        EXPECT_EQ(dialog->cy, c.cy) << c.caption;
        EXPECT_STREQ(dialog->fontName, c.font) << c.caption;
        EXPECT_EQ(dialog->pointSize, 8) << c.caption;
    }
}

TEST(DialogTemplates, ControlsLieInsideTheirDialogWithDistinctIdsAndOneDefaultButton)
{
    for (const fw::DialogTemplate* dialog : DialogTemplates())
    {
        std::set<int> ids;
        int defaults = 0;
        for (const fw::ControlTemplate& line : dialog->controls)
        {
            EXPECT_GE(line.rect.x, 0) << dialog->caption << " " << line.text;
            EXPECT_GE(line.rect.y, 0) << dialog->caption << " " << line.text;
            EXPECT_LE(line.rect.x + line.rect.cx, dialog->cx) << dialog->caption << " " << line.text;
            EXPECT_LE(line.rect.y + line.rect.cy, dialog->cy) << dialog->caption << " " << line.text;
            if (line.id != IDC_STATIC)
            {
                EXPECT_TRUE(ids.insert(line.id).second) << dialog->caption << " repeats id " << line.id;
            }
            defaults += line.kind == fw::ControlKind::DefaultPushButton ? 1 : 0;
        }
        const bool modal = (dialog->style & fw::DLG_CHILD) == 0;
        EXPECT_EQ(defaults, modal ? 1 : 0) << dialog->caption;
    }
}

TEST(Bitmaps, TheAboutPictureIsCompiledIn)
{
    const QPixmap about = fw::LoadPicture(IDB_ABOUT);
    ASSERT_FALSE(about.isNull());
    EXPECT_EQ(about.size(), QSize(65, 248));
}

namespace
{

// What a user would see cut off: text that does not fit its control.
std::string ClippedText(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control); label != nullptr && !label->text().isEmpty())
    {
        const QFontMetrics metrics = label->fontMetrics();
        const bool clipped = label->wordWrap()
                                 ? label->heightForWidth(label->width()) > label->height()
                                 : metrics.horizontalAdvance(label->text()) > label->width() ||
                                       metrics.height() > label->height();
        return clipped ? label->text().toStdString() : std::string();
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control))
        return radio->sizeHint().width() > radio->width() ? radio->text().toStdString() : std::string();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
    {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        return textWidth + 8 > button->width() ? button->text().toStdString() : std::string();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        return group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width()
                   ? group->title().toStdString()
                   : std::string();
    return {};
}

bool Overlap(const QWidget& a, const QWidget& b)
{
    return a.geometry().intersects(b.geometry());
}

} // namespace

TEST(DialogTemplates, EveryTextFitsItsControlAndNoControlCoversAnother)
{
    for (const fw::DialogTemplate* dialogTemplate : DialogTemplates())
    {
        fw::Dialog dialog(dialogTemplate->id);
        fw::testing::OpenedDialog opened(dialog);
        ASSERT_TRUE(opened.IsOpen());
        const QList<QWidget*> controls = opened.Window().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls)
        {
            EXPECT_EQ(ClippedText(*control), "") << "clipped in \"" << dialogTemplate->caption << "\"";
            EXPECT_TRUE(opened.Window().rect().contains(control->geometry()))
                << control->metaObject()->className() << " outside \"" << dialogTemplate->caption << "\"";
        }
        for (qsizetype i = 0; i < controls.size(); ++i)
        {
            for (qsizetype j = i + 1; j < controls.size(); ++j)
            {
                const bool framed = qobject_cast<QGroupBox*>(controls[i]) || qobject_cast<QGroupBox*>(controls[j]);
                if (framed)
                    continue;
                EXPECT_FALSE(Overlap(*controls[i], *controls[j]))
                    << "in \"" << dialogTemplate->caption << "\": " << controls[i]->metaObject()->className()
                    << " and " << controls[j]->metaObject()->className();
            }
        }
    }
}
