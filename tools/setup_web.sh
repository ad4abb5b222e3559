#!/bin/sh
# Installs what the web build needs and builds its libraries for WebAssembly into a cached
# prefix. Idempotent and reproducible from a fresh machine: every library is built from the
# distribution's own sources (apt-get source), Recast/Detour comes with the tree
# (third_party/), OpenAL comes with emscripten.
#
# The prefix lives outside the tree (it survives fresh clones, as CI makes them), under
# $MINE_WEB_CACHE (default ~/.cache/mine-web), in a folder named after a hash of this script
# and of the compiler's version: changing either builds a new one. build/web-deps in the tree
# links to it; the `web` CMake preset reads it there.
set -eu

here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/setup.sh" emscripten chromium fonttools dpkg-dev tcl
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

# Debian's node has no acorn on its default path; emscripten's JS steps need it.
export NODE_PATH=/usr/share/nodejs
JOBS="${MINE_WEB_JOBS:-4}"
TARGETS=""

key="$( (cat "$0"; emcc --version | head -1) | sha256sum | cut -c1-16)"
cache="${MINE_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/mine-web}"
prefix="$cache/deps-$key"
mkdir -p "$here/build"
if [ -f "$prefix/.complete" ]; then
  ln -sfn "$prefix" "$here/build/web-deps"
  echo "setup_web: libraries ready in $prefix"
  exit 0
fi

work="$cache/src-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"

# The sources, through a deb-src entry that exists only while they are fetched.
srclist=/etc/apt/sources.list.d/mine-web-src.sources
cleanup() { if [ -f "$srclist" ]; then $SUDO rm -f "$srclist"; fi; }
trap cleanup EXIT
$SUDO sh -c "cat > $srclist" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
(cd "$work" && apt-get source -q libsdl2 freetype bullet sqlite3 pugixml openssl)
cleanup
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null || true

srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }

CFLAGS_WEB="-O2"
CXXFLAGS_WEB="-O2 -fwasm-exceptions"

# Configures and builds one CMake library; $TARGETS (if set) limits what is built.
cmake_lib() {  # name source-dir cmake-options...
  name="$1"; src="$2"; shift 2
  echo "setup_web: building $name"
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$CFLAGS_WEB" \
    -DCMAKE_CXX_FLAGS="$CXXFLAGS_WEB" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log"
  # shellcheck disable=SC2086
  cmake --build "$work/build-$name" -j "$JOBS" ${TARGETS:+--target $TARGETS} >>"$work/$name.log"
}

build_sdl2() {
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  cmake --install "$work/build-sdl2" >>"$work/sdl2.log"
}

build_small() {
  cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --install "$work/build-freetype" >>"$work/freetype.log"

  # Only the collision module and its maths: the game uses no dynamics.
  bullet="$(srcdir bullet)"
  TARGETS="BulletCollision LinearMath"
  cmake_lib bullet "$bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF
  TARGETS=""
  mkdir -p "$prefix/include/bullet"
  (cd "$bullet/src" && find . -name "*.h" -exec cp --parents {} "$prefix/include/bullet" \;)
  find "$work/build-bullet" -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
    xargs -I{} cp {} "$prefix/lib/"

  cmake_lib pugixml "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
  cmake --install "$work/build-pugixml" >>"$work/pugixml.log"

  # SQLite: the amalgamation from its own tree (tclsh makes it), then one compile.
  echo "setup_web: building sqlite3"
  sqlite="$(srcdir sqlite3)"
  mkdir -p "$work/build-sqlite3"
  (cd "$work/build-sqlite3" && "$sqlite/configure" --disable-tcl >"$work/sqlite3.log" &&
    make sqlite3.c >>"$work/sqlite3.log")
  emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$work/build-sqlite3/sqlite3.c" -o "$work/build-sqlite3/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite3/sqlite3.o"
  cp "$work/build-sqlite3/sqlite3.h" "$work/build-sqlite3/sqlite3ext.h" "$prefix/include/"

  # GoogleTest for the wasm test programs, from the sources the Debian package ships.
  cmake_lib googletest /usr/src/googletest -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
  cmake --install "$work/build-googletest" >>"$work/googletest.log"
}

# OpenSSL: libcrypto only, without assembly, threads or sockets.
build_crypto() {
  echo "setup_web: building libcrypto"
  openssl="$(srcdir openssl)"
  (cd "$openssl" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm \
    no-threads no-shared no-dso no-engine no-tests no-sock no-afalgeng no-secure-memory \
    no-ui-console --prefix="$prefix" >"$work/openssl.log" &&
    make -j "$JOBS" build_generated >>"$work/openssl.log" &&
    make -j "$JOBS" libcrypto.a >>"$work/openssl.log")
  cp "$openssl/libcrypto.a" "$prefix/lib/"
  cp -r "$openssl/include/openssl" "$prefix/include/"
}

# Three lines of builds side by side: SDL's configuration runs one check at a time and
# leaves the other cores to the rest.
failed=0
(set -e; build_sdl2) & sdl_job=$!
(set -e; build_crypto) & crypto_job=$!
(set -e; build_small) & small_job=$!
for job in $sdl_job $crypto_job $small_job; do
  wait "$job" || failed=1
done
if [ "$failed" -ne 0 ]; then
  for log in "$work"/*.log; do echo "--- $log"; tail -20 "$log"; done
  echo "setup_web: a library did not build (logs above, all in $work)" >&2
  exit 1
fi

# Header-only libraries, as the Debian packages install them.
cp -r /usr/include/nlohmann /usr/include/glm "$prefix/include/"

touch "$prefix/.complete"
ln -sfn "$prefix" "$here/build/web-deps"
rm -rf "$work"
echo "setup_web: libraries ready in $prefix"
