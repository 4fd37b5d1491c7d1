#!/usr/bin/env bash
# Makes every release file in release/: the source archive (packaging/dist.sh),
# the .deb, the .rpm, the Windows .zip, the Linux tarballs for x86-64 and
# ARM64, and SHA256SUMS. Each package is built in a folder of its own under
# build-release/, in release mode, without the tests. Every file is the same
# bytes from the same sources (see cmake/source_date.cmake for the date they
# bear).
#
# Needs, on Debian: g++ cmake make dpkg-dev file gzip rpm zip mandoc
# g++-aarch64-linux-gnu g++-mingw-w64-x86-64 (.ci/packages.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

missing=()
for tool in cmake cpack dpkg-shlibdeps rpmbuild zip gzip file aarch64-linux-gnu-g++ \
  x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
command -v mandoc >/dev/null || command -v groff >/dev/null || missing+=(mandoc)
if [ ${#missing[@]} -gt 0 ]; then
  echo "release: missing ${missing[*]} (Debian packages: cmake dpkg-dev rpm zip gzip file" \
    "g++-aarch64-linux-gnu g++-mingw-w64-x86-64 mandoc)" >&2
  exit 1
fi

rm -rf release
mkdir release
make dist >/dev/null

# package NAME CMAKE-ARGUMENT...: builds the package of build-release/NAME
# and moves it into release/.
package() {
  local name=$1 build=build-release/$1
  shift
  echo "== $name"
  cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DRATING_TESTS=OFF "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  rm -rf "$build/packages"
  (cd "$build" && cpack -B "$PWD/packages" >/dev/null)
  find "$build/packages" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.rpm' -o -name '*.zip' \
    -o -name '*.tar.gz' \) -exec mv -t release {} +
}

package deb -DRATING_PACKAGE=deb
package rpm -DRATING_PACKAGE=rpm
package linux-x86_64 -DRATING_PACKAGE=tarball
package linux-aarch64 -DRATING_PACKAGE=tarball \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
package windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake

(cd release && LC_ALL=C ls | grep -v '^SHA256SUMS$' | xargs sha256sum >SHA256SUMS)
ls -l release
