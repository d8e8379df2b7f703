# What Emscripten's file packager writes into a module of the data it packs beside it, made
# the same for the same data wherever and whenever it is linked: the data's id (its
# "package_uuid", random at each link, which only the packager's optional cache in the
# browser's IndexedDB reads) becomes one made from the data's SHA-256, in the form of a UUID;
# the data's name, the path it had on the builder's disk (a key of the module's own
# bookkeeping, never fetched: the page fetches the data by its file name), its file name.
#   cmake -DMODULE=<hexavarion.js> -DDATA=<hexavarion.data> -P fixed_data_package.cmake
file(READ ${MODULE} module)
file(SHA256 ${DATA} hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${hash}")
string(REGEX MATCHALL "\"package_uuid\": *\"[0-9a-f-]+\"" found "${module}")
list(LENGTH found count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "fixed_data_package.cmake: ${MODULE} names ${count} package ids, not one")
endif()
string(REGEX REPLACE "\"package_uuid\": *\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" module "${module}")
get_filename_component(data_name ${DATA} NAME)
string(REPLACE "\"${DATA}\"" "\"${data_name}\"" module "${module}")
string(REPLACE "\"datafile_${DATA}\"" "\"datafile_${data_name}\"" module "${module}")
string(FIND "${module}" "${DATA}" left)
if(NOT left EQUAL -1)
  message(FATAL_ERROR "fixed_data_package.cmake: ${MODULE} still names ${DATA}")
endif()
file(WRITE ${MODULE} "${module}")
