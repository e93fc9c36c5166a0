#!/usr/bin/env bash
# The libraries of the browser build, compiled with emscripten from Debian's own source packages
# (emscripten's ports cannot be downloaded here): SDL2, SDL2_image (stb decoders), SDL2_mixer
# (dr_mp3, stb_vorbis), pixman and SQLite's amalgamation. Each is built once into a cache keyed
# by its source package's version and the compiler's, and found there again on the next build.
#
#   tools/web/deps.sh            prints the prefix (include/, lib/, lib/cmake/) on its last line
#
# ZQV_WEB_CACHE (default ~/.cache/zqv-web) is where sources and builds are kept; JOBS the
# parallel jobs.
set -euo pipefail

CACHE=${ZQV_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zqv-web}
JOBS=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs} # emscripten's optimiser needs Debian's node modules

say() { echo "web deps: $*" >&2; }
fail() { say "$*"; exit 1; }

command -v emcc >/dev/null || fail "emcc not found (Debian package emscripten; \`make web\` installs it)"
EMCC_VERSION=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
[ -n "$EMCC_VERSION" ] || fail "cannot read emcc's version"

# The version of a source package as apt knows it.
source_version() {
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

# $1: source package. Unpacks it under $CACHE/src once, with Debian's patches (security fixes
# among them), and prints the directory. A source package whose Debian part cannot be fetched is
# unpacked from its upstream tarball alone, with a warning.
fetch_source() {
    local package=$1 version dir
    version=$(source_version "$package")
    [ -n "$version" ] || fail "apt knows no source package $package: a deb-src line for this suite is needed (\`make web\` adds one) and \`apt-get update\`"
    dir="$CACHE/src/r$RECIPE/$package-$version"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir" && mkdir -p "$dir/download"
        if (cd "$dir/download" && apt-get source -qq "$package=$version" >&2); then
            local unpacked
            unpacked=$(find "$dir/download" -mindepth 1 -maxdepth 1 -type d | head -1)
            [ -n "$unpacked" ] || fail "apt-get source $package unpacked nothing"
            mv "$unpacked" "$dir/tree"
        else
            local tarball
            tarball=$(ls "$dir"/download/*.orig.tar.* 2>/dev/null | grep -v -- '-www\.' | head -1)
            [ -n "$tarball" ] || fail "cannot fetch the source package $package $version"
            say "warning: Debian's changes to $package $version could not be fetched: building its upstream source"
            mkdir -p "$dir/tree"
            tar -xf "$tarball" -C "$dir/tree" --strip-components=1
        fi
        rm -rf "$dir/download"
        touch "$dir/.unpacked"
    fi
    echo "$dir/tree"
}

SDL_V=$(source_version libsdl2)
IMAGE_V=$(source_version libsdl2-image)
MIXER_V=$(source_version libsdl2-mixer)
PIXMAN_V=$(source_version pixman)
SQLITE_V=$(source_version sqlite3)
for v in SDL_V IMAGE_V MIXER_V PIXMAN_V SQLITE_V; do
    [ -n "${!v}" ] || fail "apt knows none of the source packages: a deb-src line for this suite is needed (\`make web\` adds one) and \`apt-get update\`"
done
# Raised when the way the libraries are built changes, so that a cache from before is not used.
RECIPE=2
KEY="emcc-$EMCC_VERSION-r$RECIPE"
PREFIX="$CACHE/$KEY"
mkdir -p "$PREFIX" "$CACHE/build"

# $1: a stamp name, the rest: the command building it. Skipped when the stamp for that version
# is there.
once() {
    local stamp="$PREFIX/.built-$1"
    shift
    [ -f "$stamp" ] && return 0
    "$@"
    touch "$stamp"
}

# $1: source tree, $2: build name, the rest: CMake options.
cmake_lib() {
    local tree=$1 name=$2
    shift 2
    local build="$CACHE/build/$name"
    rm -rf "$build"
    say "building $name"
    emcmake cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; fail "configuring $name failed (log: $build.log)"; }
    cmake --build "$build" -j"$JOBS" >>"$build.log" 2>&1 && cmake --install "$build" >>"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; fail "building $name failed (log: $build.log)"; }
    rm -rf "$build"
}

build_sdl() {
    cmake_lib "$(fetch_source libsdl2)" "sdl2-$SDL_V" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_image() {
    cmake_lib "$(fetch_source libsdl2-image)" "sdl2-image-$IMAGE_V" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
        -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_mixer() {
    cmake_lib "$(fetch_source libsdl2-mixer)" "sdl2-mixer-$MIXER_V" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_WAVE=ON
}

# pixman's own configure with every SIMD path off (WebAssembly has none of them).
build_pixman() {
    local tree build="$CACHE/build/pixman-$PIXMAN_V"
    tree=$(fetch_source pixman)
    rm -rf "$build" && mkdir -p "$build"
    say "building pixman-$PIXMAN_V"
    (cd "$build" && emconfigure "$tree/configure" --prefix="$PREFIX" --host=wasm32-unknown-emscripten --disable-shared \
        --enable-static --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx \
        --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 --disable-gcc-inline-asm \
        --disable-timers --disable-gtk --disable-libpng CFLAGS=-O2 &&
        emmake make -C pixman -j"$JOBS" && emmake make -C pixman install && make install-pkgconfigDATA) >"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; fail "building pixman failed (log: $build.log)"; }
    rm -rf "$build"
}

# The amalgamation is made from the source tree with its own tool (tclsh), then compiled once.
build_sqlite() {
    local tree build="$CACHE/build/sqlite3-$SQLITE_V"
    tree=$(fetch_source sqlite3)
    command -v tclsh >/dev/null || fail "tclsh not found (Debian package tcl; \`make web\` installs it)"
    rm -rf "$build" && mkdir -p "$build"
    say "building sqlite3-$SQLITE_V"
    (cd "$build" && "$tree/configure" --disable-tcl >/dev/null && make sqlite3.c sqlite3.h &&
        emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c sqlite3.c -o sqlite3.o &&
        emar rcs libsqlite3.a sqlite3.o && mkdir -p "$PREFIX/include" "$PREFIX/lib" &&
        mkdir -p "$PREFIX/include/sqlite3" && cp sqlite3.h "$PREFIX/include/sqlite3/" && cp libsqlite3.a "$PREFIX/lib/") >"$build.log" 2>&1 ||
        { tail -30 "$build.log" >&2; fail "building sqlite3 failed (log: $build.log)"; }
    rm -rf "$build"
}

once "sdl2-$SDL_V" build_sdl
once "sdl2-image-$IMAGE_V-sdl2-$SDL_V" build_image
once "sdl2-mixer-$MIXER_V-sdl2-$SDL_V" build_mixer
once "pixman-$PIXMAN_V" build_pixman
once "sqlite3-$SQLITE_V" build_sqlite
# RapidJSON (headers only) from its own directory: the host's /usr/include must not be searched.
RAPIDJSON_DIR=$(dpkg -L rapidjson-dev 2>/dev/null | grep -m1 '/include/rapidjson$' || true)
[ -n "$RAPIDJSON_DIR" ] || fail "RapidJSON's headers not found (Debian package rapidjson-dev)"
rm -rf "$PREFIX/include/rapidjson-only" && mkdir -p "$PREFIX/include/rapidjson-only" &&
    cp -r "$RAPIDJSON_DIR" "$PREFIX/include/rapidjson-only/"
echo "$PREFIX"
