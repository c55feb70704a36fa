#include "framework/BitmapLoader.h"

#include "framework/ResourceModule.h"

#include <QString>

namespace fw
{

QPixmap LoadBitmap(int id)
{
    return QPixmap(QString::fromStdString(ResourceModule::BitmapPath(id)));
}

} // namespace fw
