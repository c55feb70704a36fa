// Pictures of a library window with a category clicked in the tree, of the
// tree's two popup menus and of the print preview, for looking at them: set
// VORLIN_SCREENSHOT_DIR to a folder and run this suite (under xvfb-run for
// the window system's own drawing). Without the variable nothing is written.
#include "LibraryFixture.h"

#include "document/VorlinDoc.h"
#include "framework/ChildFrame.h"
#include "framework/PopupMenu.h"
#include "framework/PrintJob.h"
#include "framework/ScopedModalHost.h"
#include "framework/testing/Screenshot.h"
#include "res/ResourceIds.h"
#include "views/MatListView.h"
#include "views/MatTreeView.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTreeWidget>

namespace
{

// Shows each popup menu and print preview as the program's host does and
// saves its picture instead of waiting for the user.
class PictureHost final : public fw::ModalHost
{
public:
    explicit PictureHost(std::string name) : m_strName(std::move(name)) {}

    int RunDialog(fw::Dialog&) override { return ID_CANCEL; }
    int ShowMessage(const std::string&, const std::string&) override { return ID_OK; }
    int RunFileDialog(fw::FileDialog&) override { return ID_CANCEL; }
    int RunPropertySheet(fw::PropertySheet&) override { return ID_CANCEL; }
    int RunPopupMenu(fw::PopupMenu& menu, const QPoint& screenPosition) override
    {
        QMenu popup(menu.Owner() != nullptr ? menu.Owner()->NativeWidget() : nullptr);
        for (const fw::PopupMenu::Item& item : menu.Items())
        {
            if (item.id == 0)
                popup.addSeparator();
            else
                popup.addAction(QString::fromStdString(item.text));
        }
        popup.popup(screenPosition);
        QApplication::processEvents();
        fw::testing::SaveScreenshot(popup, m_strName);
        popup.close();
        return 0;
    }
    int RunPrintJob(fw::PrintJob& job) override
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, job.Parent() != nullptr ? job.Parent()->NativeWidget() : nullptr);
        preview.setWindowTitle(QString::fromStdString(job.Title()));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&job](QPrinter* pages) { job.Paint(*pages); });
        preview.resize(800, 700);
        preview.show();
        QApplication::processEvents();
        fw::testing::SaveScreenshot(preview, m_strName);
        preview.close();
        return ID_OK;
    }

private:
    std::string m_strName;
};

} // namespace

class LibraryWindowScreenshots : public LibraryTest
{
};

TEST_F(LibraryWindowScreenshots, WindowTreeMenusAndPrintPreview)
{
    CVorlinDoc* document = Open(SampleLibrary());
    ASSERT_NE(document, nullptr);
    CMatTreeView& tree = Tree(*document);
    Frame().resize(980, 560);
    tree.GetParentFrame()->SubWindow()->showMaximized();
    QApplication::processEvents();
    Click(tree, Item(tree, "Metals/Steels"));
    fw::testing::SaveScreenshot(Frame(), "e1-window");
    {
        PictureHost pictures("e1-tree-item-menu");
        fw::ScopedModalHost installed(&pictures);
        Click(tree, Item(tree, "Metals/Steels"), Qt::RightButton);
    }
    {
        PictureHost pictures("e1-tree-database-menu");
        fw::ScopedModalHost installed(&pictures);
        const QWidget& viewport = *tree.TreeCtrl()->viewport();
        ClickAt(tree, QPoint(40, viewport.height() - 20), Qt::RightButton);
    }
    {
        PictureHost pictures("e1-print-preview");
        fw::ScopedModalHost installed(&pictures);
        ASSERT_TRUE(tree.GetDocument()->OnCommand(ID_FILE_PRINT_PREVIEW));
    }
}
