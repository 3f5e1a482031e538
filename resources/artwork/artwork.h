#pragma once
// The wizard's artwork, compiled in under ":/artwork/" (see artwork.qrc).
//
// Linking ordivex_artwork is enough to register the images before main()
// runs. initArtwork() registers them again explicitly (a repeat is harmless);
// call it once at start-up so the images stay available even where a linker
// or a test harness leaves out the static registration.

void initArtwork();
