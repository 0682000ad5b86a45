#!/usr/bin/env bash
# The Debian package: CPack builds it from this build tree, dpkg-deb extracts
# it into a temporary root, and the program from there tells its version and
# shows the bundled manual's top menu with the data the package holds.
source "$(dirname "$0")/lib.sh"
: "${TAVRINO_BUILD_DIR:?}"
e2e_init
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || { echo "SKIP: no cpack or dpkg-deb"; e2e_pass; }

cpack -G DEB -B "$E2E_TMP/pkg" --config "$TAVRINO_BUILD_DIR/CPackConfig.cmake" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log"; e2e_fail "cpack failed"; }
deb=$(ls "$E2E_TMP"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || e2e_fail "cpack made no .deb"
root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root" || e2e_fail "dpkg-deb -x failed"
prefix=$(dpkg-deb -c "$deb" | sed -n 's|.* \./\(.*\)/bin/tavrino$|\1|p')
[ -n "$prefix" ] || e2e_fail "the package holds no bin/tavrino"
for f in bin/tavrino share/tavrino/tavrino.hlp share/tavrino/english.ost share/tavrino/config.dez \
         share/tavrino/tavrino.el.hlp share/tavrino/greek.ost share/tavrino/japanese.ost \
         share/tavrino/languages \
         share/man/man1/tavrino.1 share/bash-completion/completions/tavrino; do
    [ -f "$root/$prefix/$f" ] || e2e_fail "the package lacks $f"
done
version=$(sed -n 's/^project(tavrino VERSION \([0-9.]*\).*/\1/p' "$TAVRINO_SOURCE_DIR/CMakeLists.txt")
out=$(cd / && "$root/$prefix/bin/tavrino" --version </dev/null)
[ "$out" = "tavrino $version" ] || e2e_fail "--version from the package printed: $out"
# The package's data directory is the prefix's, not the temporary root's, so
# the search list is pointed at the extracted one.
e2e_run KORAM="$root/$prefix/share/tavrino" -- "$root/$prefix/bin/tavrino"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Tavrino Help "
e2e_wait_text "Getting started"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_pass
