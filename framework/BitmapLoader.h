#pragma once

#include <QIcon>
#include <QPixmap>

namespace fw
{

// A bitmap of the resources by its id; a null pixmap when there is none.
QPixmap LoadPicture(int id);

// An icon of the resources by its id, with every size its file holds; a
// null icon when there is none.
QIcon LoadWindowIcon(int id);

} // namespace fw
