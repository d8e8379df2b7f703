# Writes the site's service worker, SITE/service-worker.js, from TEMPLATE: every other file of
# the site with its SHA-256, and the build's version, a hash of that list, so that any change
# to any file is a new version. Run after each build of the page (web/CMakeLists.txt); the
# worker is written only when it changes.
#   cmake -DSITE=<folder> -DTEMPLATE=<service-worker.js.in> -P service_worker.cmake
foreach(needed SITE TEMPLATE)
  if(NOT DEFINED ${needed})
    message(FATAL_ERROR "service_worker.cmake: -D${needed}=... is missing")
  endif()
endforeach()
file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service-worker.js)
list(SORT names)
set(FILES "")
foreach(name ${names})
  if(name MATCHES "['\\\\]")
    message(FATAL_ERROR "service_worker.cmake: a file name the worker cannot hold: ${name}")
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND FILES "  ['${name}', '${hash}'],\n")
endforeach()
string(SHA256 VERSION "${FILES}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
