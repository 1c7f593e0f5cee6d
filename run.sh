#!/usr/bin/env bash
# Installs what is missing, builds, starts the private database (demo data on first use) and
# the program.   ./run.sh [--reset] [--ini FILE]
source "$(dirname "$0")/scripts/common.sh"
source "$TOVRIN_ROOT/scripts/embedded.sh"
cd "$TOVRIN_ROOT"

RESET=0
INI_FILE=""
while [ $# -gt 0 ]; do
  case "$1" in
    --reset) RESET=1 ;;
    --ini) shift; [ $# -gt 0 ] || die "--ini needs a file"; INI_FILE="$(realpath "$1")" ;;
    --help|-h) sed -n '2,3p' "$0"; exit 0 ;;
    *) die "unknown option: $1 (use --reset or --ini FILE)" ;;
  esac
  shift
done

install_packages "${TOVRIN_PACKAGES[@]}" "${TOVRIN_RUN_PACKAGES[@]}"
BUILD_DIR="$TOVRIN_ROOT/build/release"
mkdir -p "$TOVRIN_ROOT/build"
build_tree "$BUILD_DIR" Release -DTOVRIN_BUILD_TESTS=OFF -DTOVRIN_BUILD_BENCH=OFF
BIN_DIR="$BUILD_DIR/src/app"
CLI="$BUILD_DIR/src/cli/tovrin-cli"
[ -x "$BIN_DIR/tovrin" ] || die "the program was not built ($BIN_DIR/tovrin)"
# The command line looks for the configuration beside itself as well.
CLI_INI=(--ini "$BIN_DIR/kesk_szamla.ini")

if [ -n "$INI_FILE" ]; then
  [ -f "$INI_FILE" ] || die "no such file: $INI_FILE"
  step "using the server of $INI_FILE"
  cp "$INI_FILE" "$BIN_DIR/kesk_szamla.ini"
  "$CLI" "${CLI_INI[@]}" db migrate || die "the database could not be brought up to date"
else
  embedded_database "$RESET" "$BIN_DIR" "$CLI"
fi

ensure_printer

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  step "no display (DISPLAY is not set): running the headless demonstration instead"
  exec "$CLI" "${CLI_INI[@]}" demo --pdf-folder "$ARCHIVE_DIR"
fi
step "starting Tovrin"
exec "$BIN_DIR/tovrin"
