# For a cross build: what the asset tools make comes from a native build of the same tree
# (they run on the build machine): its data folder, copied beside the executable so the build
# tree runs as it stands, and its icons (the window's, compiled in, and the Windows icon).
set(HEXAVARION_NATIVE_BUILD "" CACHE PATH "A native build of this tree that has made its data and icons")
set(HEXAVARION_ICON_DIR ${HEXAVARION_NATIVE_BUILD}/icons)
set(HEXAVARION_WINDOWS_ICON ${HEXAVARION_ICON_DIR}/hexavarion.ico)
foreach(made ${HEXAVARION_NATIVE_BUILD}/data ${HEXAVARION_ICON_DIR}/window_icon_pixels.cpp ${HEXAVARION_WINDOWS_ICON})
  if(NOT EXISTS ${made})
    message(FATAL_ERROR "A cross build needs HEXAVARION_NATIVE_BUILD, a native build that has made its data and "
                        "icons (scripts/windows.sh makes one): there is no ${made}")
  endif()
endforeach()
add_custom_target(hexavarion_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${HEXAVARION_NATIVE_BUILD}/data ${HEXAVARION_DATA_DIR}
  COMMENT "Copying the data files of the native build")
add_custom_target(hexavarion_icons)
