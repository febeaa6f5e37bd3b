# Shared by run.sh and test.sh: installs the Debian packages the project needs
# (only those missing, so a second run is quiet) and builds one configuration.

# Everything a build, a run, a test or a benchmark needs.
readonly PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev fonts-wqy-microhei
  clang libclang-rt-14-dev clang-format
  nginx-light libcurl4-openssl-dev nlohmann-json3-dev
)

# What bench/run/real_program_run.sh adds to drive the program under X; CI
# does not run it, so these stay out of PACKAGES.
readonly REAL_RUN_PACKAGES=(xvfb python3-xlib curl)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages [PACKAGE...]: installs those given, or PACKAGES.
install_packages() {
  [ $# -gt 0 ] || set -- "${PACKAGES[@]}"
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# build DIR CMAKE-OPTIONS...: configures and builds; prints the compiler's
# output only when the build fails. Configuring every time picks up folders
# that were added since the last build.
build() {
  local dir=$1
  shift
  local log="$dir/build.log"
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja "$@" >"$log" 2>&1 || { cat "$log"; return 1; }
  cmake --build "$dir" --parallel "$(nproc)" >"$log" 2>&1 || { cat "$log"; return 1; }
}

# check_format: fails when a C++ file of the project differs from what
# clang-format makes of it with the checked-in .clang-format, and names those
# files.
check_format() {
  local drifted=() file
  while IFS= read -r -d '' file; do
    clang-format --style=file "$file" | cmp -s - "$file" || drifted+=("$file")
  done < <(find app collector platform tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
  [ ${#drifted[@]} -eq 0 ] && return 0
  echo "Not formatted as .clang-format says (run clang-format -i on them):" >&2
  printf '  %s\n' "${drifted[@]}" >&2
  return 1
}
