/*
 * Turns a template's face name and point size into a Qt font, then measures such a font for the
 * pixel base that dialog units scale from. The layout thus follows the face the machine really
 * supplies.
 */
#include "framework/DialogFont.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace fw
{
namespace
{

const QStringList& SansSerifFaces()
{
    static const QStringList faces{"DejaVu Sans", "Liberation Sans", "Arial", "Helvetica"};
    return faces;
}

bool IsClassicDialogFace(const QString& face)
{
    static const QStringList classic{"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "System", "Helv", ""};
    return classic.contains(face, Qt::CaseInsensitive);
}

} // namespace

QFont DialogFont(const char* faceName, int pointSize)
{
    const QString face = QString::fromUtf8(faceName != nullptr ? faceName : "");
    QStringList families;
    // A classic face is left out, so the search starts at the fallback list; another name is tried
    // before it.
    if (!IsClassicDialogFace(face))
        families << face;
    families << SansSerifFaces();

    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

DialogUnits DialogUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // 364 pixels give 364 / 26 = 14 and (14 + 1) / 2 = 7; 390 pixels give 15, then 8.
    const int averageWidth = (letters / 26 + 1) / 2; // letters / 52, rounded
    return DialogUnits(averageWidth > 0 ? averageWidth : 1, metrics.height() > 0 ? metrics.height() : 1);
}

} // namespace fw
