#include "framework/BitmapLoader.h"

#include "framework/ResourceModule.h"

#include <QString>

namespace fw
{

QPixmap LoadPicture(int id)
{
    return QPixmap(QString::fromStdString(ResourceModule::BitmapPath(id)));
}

} // namespace fw
