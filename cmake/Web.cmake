# The web page's libraries, built for WebAssembly from their Debian sources by
# scripts/web/deps.sh into one prefix (CMAKE_FIND_ROOT_PATH), under the names the desktop's
# CMake files use.
find_package(SDL2 REQUIRED CONFIG GLOBAL)
if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()

# Bullet's pkg-config file, as on the desktop; its headers are system includes.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
