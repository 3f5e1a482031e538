#pragma once
// The artwork is vector drawings compiled in as resources; these render them at
// the sizes the pages use, for the screen's pixel ratio.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <initializer_list>

namespace gui {

// The drawing at `size` logical pixels; a null pixmap when it cannot be read.
QPixmap artworkPixmap(const QString& resource, QSize size, qreal pixelRatio = 0);
// An icon holding renders at the given square sizes; QIcon derives the greyed
// look of a disabled button from them.
QIcon artworkIcon(const QString& resource, std::initializer_list<int> sizes);

} // namespace gui
