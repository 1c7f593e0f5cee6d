# Shared steps of ./run.sh and ./test.sh. Each step prints one line.
set -euo pipefail

TOVRIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

step() { printf '==> %s\n' "$*"; }
die() { printf 'HIBA / ERROR: %s\n' "$*" >&2; exit 1; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null; then sudo "$@"; else die "root or sudo is needed for: $*"; fi
}

# Debian packages the build, the tests and the program need.
TOVRIN_PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-psql qt6-charts-dev libqt6opengl6-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
  libgl-dev libvulkan-dev libsodium-dev libxlsxwriter-dev libpq-dev libxml2-dev libxml2-utils
  libgtest-dev libgmock-dev googletest
  postgresql postgresql-contrib locales
  fonts-liberation2 adwaita-icon-theme poppler-utils libreoffice-calc-nogui libreoffice-writer-nogui
  libqrencode-dev zbar-tools
)
TOVRIN_RUN_PACKAGES=(cups cups-client cups-bsd printer-driver-cups-pdf xvfb xauth)

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then step "packages: all present"; return; fi
  step "installing packages: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null || die "apt-get update failed"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || die "apt-get install failed for: ${missing[*]}"
}

# ensure_locale NAME — generates a locale such as hu_HU.UTF-8 once (the clerks' desktops run
# it, and the billing tests run a second time under it).
ensure_locale() {
  local name="$1" norm
  norm=$(printf '%s' "$name" | sed 's/UTF-8/utf8/')
  if locale -a 2>/dev/null | grep -qx -e "$name" -e "$norm"; then return; fi
  step "generating locale $name"
  if ! grep -qx "$name UTF-8" /etc/locale.gen 2>/dev/null; then
    printf '%s UTF-8\n' "$name" | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen >/dev/null || die "locale-gen failed for $name"
}

# build DIR TYPE [cmake args...]
build_tree() {
  local dir="$1" type="$2"; shift 2
  step "configuring ($type) in $dir"
  cmake -S "$TOVRIN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >"$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; die "cmake configure failed"; }
  step "building"
  cmake --build "$dir" -j "$(nproc)" >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; die "build failed (full log: $dir.build.log)"; }
}

pg_bindir() {
  local d
  d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$d" ] || die "PostgreSQL server binaries not found"
  echo "$d"
}

# The server refuses to run as root: run its tools as the postgres system user.
pg_run() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# pg_init DIR  — creates a cluster in DIR/data with its socket in DIR (trust on the socket
# and on loopback; the cluster is private to this checkout or test run).
pg_init() {
  local dir="$1" bin; bin=$(pg_bindir)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
  pg_run "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log"; die "initdb failed"; }
}

# pg_start DIR PORT [extra -o options]
pg_start() {
  local dir="$1" port="$2" extra="${3:-}" bin; bin=$(pg_bindir)
  pg_run "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 $extra" start >/dev/null \
    || { tail -n 30 "$dir/server.log" 2>/dev/null; die "PostgreSQL did not start"; }
}

pg_stop() {
  local dir="$1" bin; bin=$(pg_bindir)
  [ -f "$dir/data/postmaster.pid" ] && pg_run "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

# A free TCP port on loopback, starting from $1.
free_port() {
  local p="$1"
  while (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
  echo "$p"
}
