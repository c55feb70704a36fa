#pragma once

#include <QPixmap>

namespace fw
{

// A bitmap of the resources by its id; a null pixmap when there is none.
QPixmap LoadPicture(int id);

} // namespace fw
