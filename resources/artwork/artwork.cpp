#include "artwork.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the registration function, so it has to be used
// outside any namespace.
void initArtwork()
{
    Q_INIT_RESOURCE(artwork);
}
