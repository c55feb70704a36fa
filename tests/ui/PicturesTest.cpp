/*
 * Checks the picture resources from two sides: decoded directly through CResourceDib, and as
 * fw::LoadPicture, fw::LoadWindowIcon and opened dialogs hand them to the user interface. The
 * first three tests compare the pictures with figures written out here. The last two take their
 * expectations from the dialog templates and toolbar tables, so a change in those tables must be
 * matched by the resources. The tests share no state and can run in any order.
 */
#include "app/ResourceDib.h"
#include "framework/BitmapLoader.h"
#include "framework/ControlTemplate.h"
#include "framework/Dialog.h"
#include "framework/testing/OpenedDialog.h"
#include "res/DialogTemplates.h"
#include "res/FrameTables.h"
#include "res/ResourceIds.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>

#include <algorithm>
#include <set>
#include <string>

// Every bitmap and icon that the resources name, with the size and colours
// that the program's windows expect of it.
TEST(Pictures, EveryBitmapOfTheResourcesIsCompiledInAsABitmap)
{
    struct Case
    {
        int id;
        const char* what;
        int width;
        int height;
        int bitCount;
    };
    const Case cases[] = {
        {IDR_MAINFRAME, "toolbar: 7 buttons of 16 x 15", 7 * 16, 15, 4},
        {IDB_OPEN_FOLDER, "open folder", 16, 15, 4},
        {IDB_CLOSED_FOLDER, "closed folder", 16, 15, 4},
        {IDB_MATERIAL, "material", 16, 16, 4},
        {IDB_ABOUT, "About strip", 65, 248, 8},
        {IDB_SPLASH, "splash", 520, 263, 8},
        {IDB_PROPERTY_PICTURE, "property pages", 40, 32, 8},
    };
    for (const Case& c : cases)
    {
        CResourceDib dib;
        // Stops the whole test on a failed load, because the getters below need a loaded bitmap.
        ASSERT_TRUE(dib.Load(c.id)) << c.id << " " << c.what;
        EXPECT_TRUE(dib.IsWindowsHeader()) << c.what;
        EXPECT_EQ(dib.GetWidth(), c.width) << c.what;
        EXPECT_EQ(dib.GetHeight(), c.height) << c.what;
        EXPECT_EQ(dib.GetBitCount(), c.bitCount) << c.what;
        // The palette must be full for its depth: 4 bits give 1 << 4 = 16 entries, 8 bits give
        // 256.
        EXPECT_EQ(dib.GetPalette().size(), std::size_t{1} << c.bitCount) << c.what;
        EXPECT_EQ(fw::LoadPicture(c.id).size(), QSize(c.width, c.height)) << c.what;
    }
}

TEST(Pictures, TheTreeAndListImagesKeepTheirMaskColourOutside)
{
    // The folders are masked with black, the material with white: a pixel of
    // that colour inside a picture would show through.
    struct Case
    {
        int id;
        // Carries alpha 0xff, since pixel() returns the alpha too and the comparison covers all 32
        // bits.
        QRgb mask;
    };
    for (const Case& c : {Case{IDB_OPEN_FOLDER, 0xff000000}, Case{IDB_CLOSED_FOLDER, 0xff000000},
                          Case{IDB_MATERIAL, 0xffffffff}})
    {
        CResourceDib dib;
        ASSERT_TRUE(dib.Load(c.id));
        const QImage image = dib.ToImage();
        // The corner pixel must be background, which proves that the picture really uses this mask
        // colour.
        EXPECT_EQ(image.pixel(0, 0), c.mask) << c.id;
        int shown = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                shown += image.pixel(x, y) != c.mask ? 1 : 0;
        // More than a third must remain visible: a 16 x 15 folder has 240 pixels, so at least 81
        // have to differ from the mask.
        EXPECT_GT(shown, image.width() * image.height() / 3) << c.id;
    }
}

TEST(Pictures, BothIconsHoldTheUsualSizes)
{
    for (int id : {IDR_MAINFRAME, IDR_VORLINTYPE})
    {
        const QIcon icon = fw::LoadWindowIcon(id);
        ASSERT_FALSE(icon.isNull()) << id;
        const QList<QSize> sizes = icon.availableSizes();
        for (const QSize size : {QSize(16, 16), QSize(32, 32), QSize(48, 48)})
            EXPECT_TRUE(sizes.contains(size)) << id << " lacks " << size.width();
    }
    // An id without an icon gives a null QIcon, which callers can test for.
    EXPECT_TRUE(fw::LoadWindowIcon(999).isNull());
}

TEST(Pictures, EveryPictureThatATemplateNamesIsShown)
{
    std::set<int> named;
    for (const fw::DialogTemplate* dialogTemplate : DialogTemplates())
    {
        fw::Dialog dialog(dialogTemplate->id);
        fw::testing::OpenedDialog opened(dialog);
        ASSERT_TRUE(opened.IsOpen());
        int pictures = 0;
        for (const fw::ControlTemplate& line : dialogTemplate->controls)
        {
            if (line.kind != fw::ControlKind::Picture)
                continue;
            ++pictures;
            named.insert(line.bitmap);
            EXPECT_FALSE(fw::LoadPicture(line.bitmap).isNull())
                << "bitmap " << line.bitmap << " of \"" << dialogTemplate->caption << "\"";
        }
        // Text labels are QLabels too; their null pixmap adds nothing to the count.
        int shown = 0;
        for (const QLabel* label : opened.Window().findChildren<QLabel*>())
            shown += label->pixmap().isNull() ? 0 : 1;
        // Equality catches a picture that is missing as well as one that no template line asked
        // for.
        EXPECT_EQ(shown, pictures) << "pictures shown in \"" << dialogTemplate->caption << "\"";
    }
    // A set, so a bitmap named by several templates counts once. A template that names a further
    // bitmap needs it added here.
    EXPECT_EQ(named, (std::set<int>{IDB_ABOUT, IDB_PROPERTY_PICTURE}));
}

TEST(Pictures, EveryToolbarTableHasItsStripOfButtonImages)
{
    for (const fw::ToolBarTemplate* toolBar : ToolBarTables())
    {
        // Separators stand in the button list but have no image in the strip. Seven buttons of
        // width 16 need 112 pixels, however many separators lie between them.
        const auto images =
            std::count_if(toolBar->buttons.begin(), toolBar->buttons.end(), [](int id) { return id != fw::TOOLBAR_SEPARATOR; });
        CResourceDib strip;
        ASSERT_TRUE(strip.Load(toolBar->id)) << "toolbar " << toolBar->id;
        EXPECT_EQ(strip.GetWidth(), images * toolBar->buttonWidth) << "one image per button, left to right";
        EXPECT_EQ(strip.GetHeight(), toolBar->buttonHeight);
        EXPECT_EQ(strip.GetBitCount(), 4) << "16 colours";
    }
}
