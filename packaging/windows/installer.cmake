# build-windows/ordivex-VERSION-setup.exe: the wizard and the batch command,
# their licence and read-me, installed for the current user (ordivex.nsi).
find_program(ORDIVEX_MAKENSIS makensis)
if(NOT ORDIVEX_MAKENSIS)
  message(FATAL_ERROR "makensis (Debian package nsis) makes the setup program: run bash tools/build-windows")
endif()
set(ORDIVEX_SETUP ${PROJECT_BINARY_DIR}/ordivex-${PROJECT_VERSION}-setup.exe CACHE INTERNAL "The setup program")
set(nsis_script ${PROJECT_SOURCE_DIR}/packaging/windows/ordivex.nsi)
add_custom_command(OUTPUT ${ORDIVEX_SETUP}
  COMMAND ${ORDIVEX_MAKENSIS} -V2 -NOCD
          -DVERSION=${PROJECT_VERSION}
          -DWIZARD=$<TARGET_FILE:ordivex>
          -DCLI=$<TARGET_FILE:ordivex-cli>
          -DICON=${ORDIVEX_ICON}
          -DLICENSE=${PROJECT_BINARY_DIR}/packaging/LICENSE.txt
          -DREADME=${PROJECT_BINARY_DIR}/packaging/README.txt
          -DOUTFILE=${ORDIVEX_SETUP}
          ${nsis_script}
  DEPENDS ${nsis_script} ordivex ordivex-cli ${ORDIVEX_ICON}
          ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt ${PROJECT_BINARY_DIR}/packaging/README.txt
  VERBATIM)
add_custom_target(ordivex_setup ALL DEPENDS ${ORDIVEX_SETUP})
