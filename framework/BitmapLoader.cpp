/*
 * Turns resource ids into Qt pictures and icons by way of the file paths that ResourceModule
 * gives.
 */
#include "framework/BitmapLoader.h"

#include "framework/ResourceModule.h"

#include <QFile>
#include <QString>

namespace fw
{

QPixmap LoadPicture(int id)
{
    return QPixmap(QString::fromStdString(ResourceModule::BitmapPath(id)));
}

QIcon LoadWindowIcon(int id)
{
    const QString path = QString::fromStdString(ResourceModule::IconPath(id));
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

} // namespace fw
