#include "framework/DialogFont.h"
#include "framework/DialogUnits.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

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

TEST(DialogUnits, RectanglesConvertTheirEdgesSoNeighboursStayTouching)
{
    const fw::DialogUnits units(7, 13);
    const fw::PixelRect left = units.ToPixels({7, 7, 33, 13});
    const fw::PixelRect right = units.ToPixels({40, 20, 10, 1});
    EXPECT_EQ(left.x + left.width, right.x);
    EXPECT_EQ(left.y + left.height, right.y);
    EXPECT_EQ(left.x, 12);
    EXPECT_EQ(left.width, units.ToPixelsX(40) - units.ToPixelsX(7));
}

TEST(DialogFont, ClassicFacesMapToAnInstalledSansSerifAtTheirPointSize)
{
    for (const char* face : {"MS Sans Serif", "System", "MS Shell Dlg"})
    {
        const QFont font = fw::DialogFont(face, 8);
        EXPECT_EQ(font.pointSize(), 8) << face;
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
    EXPECT_LE(std::abs(units.BaseWidth() - average), 0.5);
    EXPECT_EQ(units.BaseHeight(), metrics.height());
}
