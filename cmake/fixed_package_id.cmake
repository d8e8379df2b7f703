# Replaces the random id Emscripten's file packager gives the data it packs beside a module
# (its "package_uuid", which only the packager's optional cache in the browser's IndexedDB
# reads) by one made from the data's SHA-256, in the form of a UUID.
#   cmake -DMODULE=<hexavarion.js> -DDATA=<hexavarion.data> -P fixed_package_id.cmake
file(READ ${MODULE} module)
file(SHA256 ${DATA} hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${hash}")
string(REGEX MATCHALL "\"package_uuid\": *\"[0-9a-f-]+\"" found "${module}")
list(LENGTH found count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "fixed_package_id.cmake: ${MODULE} names ${count} package ids, not one")
endif()
string(REGEX REPLACE "\"package_uuid\": *\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" module "${module}")
file(WRITE ${MODULE} "${module}")
