# Shared by the scripts of .ci/ and by fuzz/run_fuzz.sh, which source it.

# The parallel jobs of every build and test run: JOBS, else one per
# processor, as `make` takes them. Exported, so that every script and make
# see the same count.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export JOBS
jobs=$JOBS

# The fuzz targets, one a line in fuzz/targets.txt (fuzz/CMakeLists.txt reads
# the same list).
fuzz_targets() {
  grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../fuzz/targets.txt"
}

# install_missing PACKAGE...: installs the Debian packages given, if any.
# Callers list only what the machine lacks.
install_missing() {
  [ $# -gt 0 ] || return 0
  echo "installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "$@"
}

# build_googletest DIR CMAKE-ARGUMENT...: builds GoogleTest once from the
# system's sources with the given CMake arguments (a toolchain, a standard
# library) and installs it under DIR/prefix; prints the GTest_DIR to use.
build_googletest() {
  local dir=$1
  shift
  if [ ! -f "$dir/prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$dir/build" "$@" -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$dir/prefix" >/dev/null
    cmake --build "$dir/build" -j "$jobs" >/dev/null
    cmake --install "$dir/build" >/dev/null
  fi
  echo "$dir/prefix/lib/cmake/GTest"
}
