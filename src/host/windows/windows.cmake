# The program for Windows: a GUI program (no console window opens with it), started through
# SDL's WinMain (which hands main the command line in UTF-8), with its icon and version
# resource and the Windows side of the host's platform seams.
enable_language(RC)

# Four numbers for the version resource: 0.1 becomes 0,1,0,0.
set(rc_version "")
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND rc_version 0)
  else()
    list(APPEND rc_version ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN rc_version "," HEXAVARION_RC_VERSION)
configure_file(windows/hexavarion.rc.in ${CMAKE_CURRENT_BINARY_DIR}/hexavarion.rc @ONLY)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/hexavarion.rc APPEND PROPERTY OBJECT_DEPENDS ${HEXAVARION_WINDOWS_ICON})

target_sources(hexavarion PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/hexavarion.rc windows/final_words.cpp)
set_target_properties(hexavarion PROPERTIES WIN32_EXECUTABLE ON)
target_link_libraries(hexavarion PRIVATE SDL2::SDL2main)

# MinGW's <time.h> declares the POSIX localtime_r, which the host reads the time of day with,
# only when asked for the thread-safe POSIX functions.
target_compile_definitions(hexavarion_sdl_host PRIVATE _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
