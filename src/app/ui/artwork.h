#pragma once
// The program's own pictures, drawn at run time: the main window's background (shown while
// no slideshow picture is there) and the picture of the about box.
#include <QPixmap>

namespace tovrin {

QPixmap DefaultBackground(const QSize &size);
QPixmap AboutPicture(const QSize &size);

} // namespace tovrin
