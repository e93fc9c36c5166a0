# The browser build (emcmake; `make web`): the libraries come from tools/web/deps.sh's prefix,
# ZQV_WEB_PREFIX, as emscripten builds of Debian's sources. They take the names the desktop build's
# pkg-config gives them, so the engine's and the game's targets read the same for both.
if(NOT ZQV_WEB_PREFIX)
  message(FATAL_ERROR "ZQV_WEB_PREFIX is not set: build the browser target with `make web`")
endif()
list(PREPEND CMAKE_PREFIX_PATH ${ZQV_WEB_PREFIX})
list(PREPEND CMAKE_FIND_ROOT_PATH ${ZQV_WEB_PREFIX})
set(ZQV_WEB ON)

# SDL2 and its image and mixer libraries install CMake package files (no .pc files).
find_package(SDL2 CONFIG REQUIRED)
# Its PNG support is stb_image's (built in), yet its package file asks for libpng unless a target of
# that name exists already.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_mixer::SDL2_mixer-static)
set(SDL2_FOUND TRUE)

add_library(PkgConfig::PIXMAN INTERFACE IMPORTED)
target_include_directories(PkgConfig::PIXMAN INTERFACE ${ZQV_WEB_PREFIX}/include/pixman-1)
target_link_libraries(PkgConfig::PIXMAN INTERFACE ${ZQV_WEB_PREFIX}/lib/libpixman-1.a)
set(PIXMAN_FOUND TRUE)

add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SQLITE3 INTERFACE ${ZQV_WEB_PREFIX}/include/sqlite3)
target_link_libraries(PkgConfig::SQLITE3 INTERFACE ${ZQV_WEB_PREFIX}/lib/libsqlite3.a)

# RapidJSON is headers only: its own directory, never the host's whole include directory.
set(RAPIDJSON_INCLUDE_DIR ${ZQV_WEB_PREFIX}/include/rapidjson-only)

# No threads in the page (they would need cross-origin isolation headers from the server): the
# armature loader reads on the main thread.
add_compile_definitions(ZQV_WEB=1 ZQV_NO_THREADS=1)
add_library(Threads::Threads INTERFACE IMPORTED)
