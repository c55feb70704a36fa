/*
 * Grabs a widget's contents, paints them below a drawn title bar and inside a border, and writes
 * the picture as a PNG. Nothing is rendered unless an environment variable names a folder.
 */
#include "framework/testing/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

namespace fw::testing
{
namespace
{

constexpr int kTitleHeight = 22;
constexpr int kBorder = 1;

QImage WithTitleBar(QWidget& window)
{
    // At the screen's device pixel ratio, so that a picture taken at 1.5x or
    // 2x shows what such a screen shows.
    const QPixmap client = window.grab();
    const qreal ratio = client.devicePixelRatio();
    const QSize logical = window.size();
    // A window of 200 x 100 gives 202 x 124 logical units, at a ratio of 1.5 an image of 303 x 186
    // pixels.
    QImage image(QSize(logical.width() + 2 * kBorder, logical.height() + kTitleHeight + 2 * kBorder) * ratio,
                 QImage::Format_RGB32);
    // Set before the painter is created, so that the drawing below works in logical units.
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x40, 0x40, 0x40));

    QPainter painter(&image);
    const QRect title(kBorder, kBorder, logical.width(), kTitleHeight);
    painter.fillRect(title, QColor(0x2b, 0x4a, 0x7a));
    painter.setPen(Qt::white);
    QFont font = window.font();
    font.setBold(true);
    painter.setFont(font);
    // Starts 6 units in and stops a title height short of the right edge, which leaves a square
    // for the "x".
    painter.drawText(title.adjusted(6, 0, -kTitleHeight, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawText(QRect(title.right() - kTitleHeight, title.top(), kTitleHeight, kTitleHeight),
                     Qt::AlignCenter, QStringLiteral("x"));
    painter.drawPixmap(kBorder, kBorder + kTitleHeight, client);
    return image;
}

} // namespace

bool SaveScreenshot(QWidget& window, const std::string& name)
{
    const char* folder = std::getenv("VORLIN_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0')
        return true;
    const QDir dir(QString::fromLocal8Bit(folder));
    // Creates the folder itself with any missing parents; an existing folder counts as success.
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    return WithTitleBar(window).save(dir.filePath(QString::fromStdString(name) + QStringLiteral(".png")));
}

} // namespace fw::testing
