#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL, runs every test.
source "$(dirname "$0")/scripts/common.sh"
cd "$TOVRIN_ROOT"

install_packages "${TOVRIN_PACKAGES[@]}"
ensure_locale hu_HU.UTF-8
BUILD_DIR="${TOVRIN_TEST_BUILD_DIR:-$TOVRIN_ROOT/build/test}"
mkdir -p "$(dirname "$BUILD_DIR")"
build_tree "$BUILD_DIR" RelWithDebInfo

PGTMP=$(mktemp -d /tmp/tovrin-test-pg.XXXXXX)
chmod 755 "$PGTMP"
cleanup() { pg_stop "$PGTMP"; rm -rf "$PGTMP"; }
trap cleanup EXIT
trap 'exit 130' INT TERM

PORT=$(free_port 54330)
step "starting throwaway PostgreSQL on port $PORT"
pg_init "$PGTMP"
pg_start "$PGTMP" "$PORT" "-c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200"

export TOVRIN_TEST_PGHOST="$PGTMP" TOVRIN_TEST_PGPORT="$PORT" TOVRIN_TEST_PGUSER=postgres
export QT_QPA_PLATFORM=offscreen
step "running tests"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600
