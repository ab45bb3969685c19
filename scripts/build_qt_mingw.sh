#!/usr/bin/env bash
# Builds Qt (Core, Gui, Widgets, Test; the windows and offscreen platform plugins; the
# windowsvista style) as shared DLLs for 64-bit Windows with the posix-threads mingw-w64
# compilers, from Debian's own qt6-base source, so that its version matches the host tools of
# qt6-base-dev-tools that a cross build of Qt needs.
#
# The result lands once per machine in a cache outside the clone, in a folder named after a
# key of the source version, the configure line and the patches; when that folder
# exists the script only prints its path. The build runs in a sibling folder and is moved into
# place only after a successful install, so an interrupted build never leaves a half cache.
#
#   scripts/build_qt_mingw.sh          builds if needed; the last line of output is the prefix
#   scripts/build_qt_mingw.sh --print  prints the prefix the build would have, builds nothing
#
# QUOR_QT_MINGW_CACHE overrides the cache folder (default ~/.cache/quor, or XDG_CACHE_HOME's).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
patch_dir=$here/qt-mingw-patches
cache_root=${QUOR_QT_MINGW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quor}
triple=x86_64-w64-mingw32

# The source is the one the host tools were built from.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)

configure_args=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DCMAKE_SYSTEM_NAME=Windows
  -DCMAKE_SYSTEM_PROCESSOR=x86_64
  -DCMAKE_C_COMPILER=$triple-gcc-posix
  -DCMAKE_CXX_COMPILER=$triple-g++-posix
  -DCMAKE_RC_COMPILER=$triple-windres
  -DCMAKE_FIND_ROOT_PATH=/usr/$triple
  -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER
  -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
  -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY
  # moc, uic and rcc come from the build machine's Qt of the same version.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  # Only what the window uses: no network, SQL, printing, D-Bus, OpenGL or Vulkan.
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_dbus=OFF
  -DINPUT_opengl=no
  -DFEATURE_opengl_dynamic=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_pkg_config=OFF
  # Debian's source drops the bundled wintab that tablet events need.
  -DFEATURE_tabletevent=OFF
  # Neither the Direct2D platform plugin (the window draws through the windows plugin) nor
  # the GIF and JPEG readers (its pictures are drawn in code): a sixth of the build's files.
  -DFEATURE_direct2d=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_jpeg=OFF
  # The offscreen platform draws text through FreeType; the DLLs carry their own copies of
  # it and of zlib, so nothing but Windows' own DLLs and the compiler's runtime is needed.
  -DFEATURE_freetype=ON
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
)

key=$( {
  echo "$qt_version"
  printf '%s\n' "${configure_args[@]}"
  cat "$patch_dir"/*.patch 2>/dev/null || true
} | sha256sum | cut -c1-16)
prefix=$cache_root/qt-mingw-$key

if [ "${1:-}" = --print ]; then
  echo "$prefix"
  exit 0
fi
if [ -d "$prefix" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
# A second run waits for the first instead of building the same thing beside it.
exec 9>"$prefix.lock"
flock 9
if [ -d "$prefix" ]; then
  echo "$prefix"
  exit 0
fi

# What interrupted builds left, of this key or of others that no build holds now.
for partial in "$cache_root"/.qt-mingw-*.partial; do
  [ -e "$partial" ] || continue
  other=$(basename "$partial" .partial)
  if [ "$other" = ".qt-mingw-$key" ]; then
    rm -rf "$partial"
  else
    # Removed under that build's lock, so never while it runs.
    (exec 8>"$cache_root/${other#.}.lock" && flock -n 8 && rm -rf "$partial") || true
  fi
done
work=$cache_root/.qt-mingw-$key.partial
mkdir -p "$work"
start=$SECONDS
echo "Building Qt $qt_version for $triple in $work (about an hour of CPU time)"

# Debian's source package, through apt's own client with a private source list and state, so
# that the machine's apt configuration stays as it was.
apt_dir=$work/apt
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
# The installed version may come from a point release or a security update: all three suites.
cat > "$apt_dir/parts/qt-source.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_opts=(
  -o Dir::Etc::SourceList=/dev/null
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o APT::Sandbox::User="$(id -un)"
)
apt-get "${apt_opts[@]}" -qq update
(cd "$work" && apt-get "${apt_opts[@]}" -qq source "qt6-base=$qt_version")
rm -rf "$apt_dir"
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)

for p in "$patch_dir"/*.patch; do
  [ -e "$p" ] || continue
  echo "Applying $(basename "$p")"
  patch -d "$src" -p1 --quiet < "$p"
done

cmake -S "$src" -B "$work/build" "${configure_args[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
  > "$work/configure.log" || { tail -n 40 "$work/configure.log"; exit 1; }
nice -n 19 cmake --build "$work/build" -j "${QUOR_QT_JOBS:-$(nproc)}"

# Installed beside the cache folder under its final name and then moved, so that the paths
# written into Qt's CMake files are the ones it is used from.
DESTDIR=$work/stage cmake --install "$work/build" > "$work/install.log"
mkdir -p "$work/stage$prefix/lib/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans{,-Bold}.ttf "$work/stage$prefix/lib/fonts/"
mv "$work/stage$prefix" "$prefix"
rm -rf "$work"

elapsed=$((SECONDS - start))
echo "Qt for Windows built in $((elapsed / 60)) min $((elapsed % 60)) s"
echo "$prefix"
