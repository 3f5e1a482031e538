# The wizard's menu entry, its icon as SVG and as PNG at the sizes desktops
# look for, and its software-centre metadata.
install(FILES ordivex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(emblem ${PROJECT_SOURCE_DIR}/resources/artwork/emblem.svg)
set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${emblem} DESTINATION ${icon_dir}/scalable/apps RENAME ordivex.svg)

# The PNGs are drawn from the same SVG at build time.
find_program(ORDIVEX_RSVG_CONVERT rsvg-convert)
if(NOT ORDIVEX_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) draws the menu icons: "
                      "run bash tools/setup")
endif()
set(icons "")
foreach(size 16 32 48 64 128 256)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/ordivex.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${ORDIVEX_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${emblem}
    DEPENDS ${emblem}
    VERBATIM)
  list(APPEND icons ${png})
  install(FILES ${png} DESTINATION ${icon_dir}/${size}x${size}/apps)
endforeach()
add_custom_target(ordivex_icons ALL DEPENDS ${icons})

configure_file(org.ordivex.ordivex.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/org.ordivex.ordivex.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.ordivex.ordivex.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
