# Shared by scripts/build-windows and the piece scripts next to this file.
# Sourced, not run.

# Failures inside $(...) stop the caller too.
shopt -s inherit_errexit

win_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
win_cache="${LANMO_WINDOWS_CACHE:-$HOME/.cache/lanmo-windows}"
win_prefix="$win_cache/prefix"
win_qt="$win_cache/qt6-mingw"
win_host=x86_64-w64-mingw32
win_toolchain="$win_root/cmake/toolchains/mingw-w64-x86_64.cmake"
win_jobs="$(nproc)"
export LANMO_WINDOWS_CACHE="$win_cache"

# Compilers of the posix thread model, for autotools and plain makefiles.
win_cc="$win_host-gcc-posix"
win_cxx="$win_host-g++-posix"

# Unpacks Debian's source package $1 with Debian's patches applied into a
# fresh $win_cache/build/$1/src and prints that path. The download is kept in
# $win_cache/src/$1 so that a rebuild does not fetch again.
win_debian_source() {
    local pkg="$1" dl="$win_cache/src/$1" out="$win_cache/build/$1"
    mkdir -p "$dl"
    if ! compgen -G "$dl/*.dsc" >/dev/null; then
        (cd "$dl" && apt-get source --download-only "$pkg" >download.log 2>&1) ||
            { tail -n 5 "$dl/download.log" >&2; return 1; }
    fi
    local dsc
    dsc="$(ls "$dl"/*.dsc | sort -V | tail -n 1)"
    rm -rf "$out"
    mkdir -p "$out"
    dpkg-source --no-check -x "$dsc" "$out/src" >"$out/unpack.log"
    echo "$out/src"
}

# Autotools configure line for the cross prefix.
win_configure() {
    ./configure --host="$win_host" --prefix="$win_prefix" \
        CC="$win_cc" CXX="$win_cxx" \
        PKG_CONFIG_LIBDIR="$win_prefix/lib/pkgconfig" "$@"
}
