// The desktop's icon of the program (packaging/icons) is the main window's
// own icon: the same pictures at the sizes both have, and an SVG that draws
// the same emblem.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdlib>
#include <map>

namespace
{

const QString kSource = QStringLiteral(VORLIN_SOURCE_DIR);

QString ThemeIcon(const QString& size, const QString& extension)
{
    return kSource + QStringLiteral("/packaging/icons/hicolor/%1/apps/vorlin.%2").arg(size, extension);
}

// The images of the main window's icon file, by width.
std::map<int, QImage> MainWindowIcons()
{
    std::map<int, QImage> images;
    QImageReader reader(kSource + QStringLiteral("/res/bitmaps/MainFrame.ico"));
    do
    {
        const QImage image = reader.read();
        if (!image.isNull())
            images[image.width()] = image.convertToFormat(QImage::Format_ARGB32);
    } while (reader.jumpToNextImage());
    return images;
}

// The mean difference of two pictures of one size, over every channel, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b)
{
    long total = 0;
    for (int y = 0; y < a.height(); ++y)
    {
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                     std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return static_cast<double>(total) / (4.0 * a.width() * a.height());
}

} // namespace

TEST(DesktopIcon, EachSizeOfTheThemeIsTheMainWindowsPicture)
{
    const std::map<int, QImage> windowIcons = MainWindowIcons();
    ASSERT_EQ(windowIcons.size(), 3u);
    for (const int size : {16, 32, 48, 64, 128, 256})
    {
        const QString path = ThemeIcon(QStringLiteral("%1x%1").arg(size), QStringLiteral("png"));
        const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size << ": the corners are transparent";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
        const auto same = windowIcons.find(size);
        if (same != windowIcons.end())
        {
            EXPECT_EQ(icon, same->second) << size << ": the same pixels as the window's icon";
        }
    }
}

TEST(DesktopIcon, TheScalableIconDrawsTheSameEmblem)
{
    QSvgRenderer svg(ThemeIcon(QStringLiteral("scalable"), QStringLiteral("svg")));
    ASSERT_TRUE(svg.isValid());
    const QImage png = QImage(ThemeIcon(QStringLiteral("256x256"), QStringLiteral("png")))
                           .convertToFormat(QImage::Format_ARGB32);
    QImage drawn(png.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    // Only the anti-aliased edges may differ.
    EXPECT_LT(MeanDifference(drawn, png), 2.0);
}
