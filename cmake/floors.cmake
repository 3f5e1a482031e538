# The floors of the code: each library's include folder holds its own source
# folder and nothing else, under the name the code includes it by
# ("engine/page_tree.h"). A library so sees its own folder and those of the
# libraries it links, and an include that reaches across a floor (the engine
# into qt/, the platform into engine/) fails to build instead of slipping in.
# The README draws the floors; tests/floors checks that they hold.
#
# The folder is reached through a symbolic link in the build tree, so the
# sources stay where they are and are edited there.

# ordivex_floor(TARGET PUBLIC|PRIVATE FOLDER): TARGET includes FOLDER's files
# as "FOLDER/name.h", and with PUBLIC so does whatever links TARGET.
function(ordivex_floor target scope folder)
  set(root ${PROJECT_BINARY_DIR}/floors/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC RESULT failed)
  if(failed)
    message(FATAL_ERROR "Cannot link ${root}/${folder} to ${PROJECT_SOURCE_DIR}/${folder}: ${failed}")
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
