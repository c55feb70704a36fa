/*
 * Checks how dialog units turn into pixels and how a dialog's font supplies the base units for it.
 * A position or size is scaled by the base width over 4 or the base height over 8 and rounded to
 * the nearest pixel. The font tests measure real installed fonts, so they compare with Qt's
 * metrics and not with fixed pixel numbers.
 */
#include "framework/DialogFont.h"
#include "framework/DialogUnits.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include <utility>

TEST(DialogUnits, XIsAQuarterAndYAnEighthOfTheBaseUnits)
{
    const fw::DialogUnits units(7, 13);
    EXPECT_EQ(units.ToPixelsX(4), 7);
    EXPECT_EQ(units.ToPixelsY(8), 13);
    EXPECT_EQ(units.ToPixelsX(50), 88);  // 87.5 rounds up
    EXPECT_EQ(units.ToPixelsY(14), 23);  // 22.75
    EXPECT_EQ(units.ToPixelsX(1), 2);    // 1.75
    EXPECT_EQ(units.ToPixelsY(1), 2);    // 1.625
    EXPECT_EQ(units.ToPixelsX(0), 0);
}

TEST(DialogUnits, EqualSizesGiveEqualPixelsWhereverTheyStand)
{
    // An OK button above its Cancel button, both 50 x 14: the same size on the screen.
    for (const auto& [baseWidth, baseHeight] : {std::pair{7, 13}, std::pair{6, 13}, std::pair{6, 15},
                                                std::pair{8, 16}, std::pair{9, 20}, std::pair{11, 25}})
    {
        const fw::DialogUnits units(baseWidth, baseHeight);
        for (int position = 0; position <= 200; ++position)
        {
            // Width and height are scaled on their own, not as the difference of two rounded
            // edges. With a base width of 7, edges at 1 and 51 round to 2 and 89, a width of 87,
            // while 50 units alone give 88.
            const fw::PixelRect rect = units.ToPixels({position, position, 50, 14});
            EXPECT_EQ(rect.width, units.ToPixelsX(50)) << baseWidth << " at " << position;
            EXPECT_EQ(rect.height, units.ToPixelsY(14)) << baseHeight << " at " << position;
            EXPECT_EQ(rect.x, units.ToPixelsX(position));
            EXPECT_EQ(rect.y, units.ToPixelsY(position));
        }
    }
}

TEST(DialogFont, ClassicFacesMapToAnInstalledSansSerifAtTheirPointSize)
{
    for (const char* face : {"MS Sans Serif", "System", "MS Shell Dlg"})
    {
        const QFont font = fw::DialogFont(face, 8);
        EXPECT_EQ(font.pointSize(), 8) << face;
        // QFontInfo describes the font really used, where QFont would just repeat the name asked
        // for.
        EXPECT_NE(QFontInfo(font).family(), QString::fromUtf8(face)) << face;
        EXPECT_FALSE(QFontInfo(font).fixedPitch()) << face;
    }
}

TEST(DialogFont, BaseUnitsAreTheAverageLetterWidthAndTheCharacterHeight)
{
    const QFont font = fw::DialogFont("MS Sans Serif", 8);
    const QFontMetrics metrics(font);
    const double average =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    const fw::DialogUnits units = fw::DialogUnitsOf(font);
    // The base width is a whole number, so it may differ from the exact average by up to half a
    // pixel.
    EXPECT_LE(std::abs(units.BaseWidth() - average), 0.5);
    EXPECT_EQ(units.BaseHeight(), metrics.height());
}
