# The Debian package, made by `cpack -G DEB` in a build configured by
# tools/package. Its version is the project's; the libraries it needs are
# found by dpkg-shlibdeps from what the programs are linked against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ordivex)
set(CPACK_PACKAGE_VENDOR "The Ordivex developers")
set(CPACK_PACKAGE_CONTACT "${ORDIVEX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue backup folders as static HTML pages")
set(CPACK_PACKAGE_DESCRIPTION [=[
Ordivex catalogues the contents of a backup folder (a disc, a drive, an
archive folder) as a tree of static HTML pages, one page per folder down to
a chosen depth, that any browser opens offline, years later, with nothing
installed. Every page folder carries its own style sheet and icons, so any
part of the tree can be copied away on its own.

The package holds the wizard, ordivex, whose three pages (in Portuguese) ask
for the folder, the listing's name and place, and its options, then open the
result in the browser; and the batch command ordivex-cli, which makes the
same listing from a shell or a script.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORDIVEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so not found by dpkg-shlibdeps: the fonts the wizard's pages are
# laid out in, what hands the finished page to the browser, and Qt's own texts
# (the folder dialog's, the message box's) in Portuguese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-dejavu-core, xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

include(CPack)
