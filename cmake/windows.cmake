# The Windows build's set-up, included for any Windows target: the wide (UTF-16) API
# throughout, statically linked programs, the ZIP (both programs, the read-me
# and the licence at its top) and, when cross-compiling, the tests run under
# Wine in a prefix of the build's own. The Qt wizard, the bench and the
# sanitizer pass are off by default here; the Win32 wizard ordivex.exe is on
# (ORDIVEX_WIN32_WIZARD). A plain configure with the toolchain file is enough:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# tools/build-windows adds ORDIVEX_LINUX_CLI (the Linux batch command whose
# pages the Windows build's must match), its Wine prefix and warnings as errors.

if(ORDIVEX_WIZARD)
  message(FATAL_ERROR "The Qt wizard is Linux's; the Windows wizard is ordivex.exe "
                      "(ORDIVEX_WIN32_WIZARD): configure with -DORDIVEX_WIZARD=OFF")
endif()

# Windows 7 and later; the W functions, never the code-page A ones.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static)
# GCC 12 warns falsely of overlapping copies inside std::string at -O3 (its
# bug 105329); the Release build here is -O3.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()

if(CMAKE_CROSSCOMPILING)
  # A Wine prefix of the build's own, made by tools/build-windows (wineboot -i),
  # so a run never depends on the user's ~/.wine.
  set(ORDIVEX_WINEPREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
      "The Wine prefix the Windows tests run in")
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(ORDIVEX_WINE wine REQUIRED)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEPREFIX=${ORDIVEX_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
        ${ORDIVEX_WINE})
  endif()
endif()

# The ZIP for users: the program, its read-me and the licence at its top,
# nothing to install.
set(CMAKE_INSTALL_BINDIR .)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
               ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt
               COPYONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt
        DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ordivex)
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_VENDOR Ordivex)
include(CPack)
