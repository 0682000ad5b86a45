#!/usr/bin/env bash
# The Debian package, built as `make deb` builds it (prefix /usr, Release) in a
# build tree of its own: what it holds, lintian's answer, and that no start of
# the installed program writes into its data directory. Extracted into a
# temporary root, the program shows the bundled manual with the data the
# package holds and adopts the index the package ships. Run as root where no
# tavrino is installed, the package is really installed, started as root and
# removed again, and nothing of it may be left behind.
source "$(dirname "$0")/lib.sh"
: "${TAVRINO_BUILD_DIR:?}"
e2e_init
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || { echo "SKIP: no cpack or dpkg-deb"; e2e_pass; }

build="$E2E_TMP/build"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$TAVRINO_BUILD_DIR/CMakeCache.txt")
cmake -S "$TAVRINO_SOURCE_DIR" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      ${compiler:+-DCMAKE_CXX_COMPILER="$compiler"} -DTAVRINO_TESTS=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr >"$E2E_TMP/build.log" 2>&1 &&
    cmake --build "$build" --parallel 4 >>"$E2E_TMP/build.log" 2>&1 &&
    (cd "$build" && cpack -G DEB) >>"$E2E_TMP/build.log" 2>&1 ||
    e2e_fail "building the package failed: $(tail -20 "$E2E_TMP/build.log")"
deb=$(ls "$build"/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || e2e_fail "cpack made no .deb"

# ---- What the package holds.
version=$(sed -n 's/^project(tavrino VERSION \([0-9.]*\).*/\1/p' "$TAVRINO_SOURCE_DIR/CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || e2e_fail "the package's version is not $version"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
expected=$(printf '%s\n' usr/bin/tavrino usr/share/bash-completion/completions/tavrino \
    usr/share/doc/tavrino/changelog.gz usr/share/doc/tavrino/copyright \
    usr/share/man/man1/tavrino.1.gz usr/share/tavrino/config.dez usr/share/tavrino/english.ost \
    usr/share/tavrino/greek.ost usr/share/tavrino/japanese.ost usr/share/tavrino/languages \
    usr/share/tavrino/tavrino.cks usr/share/tavrino/tavrino.hlp \
    usr/share/tavrino/tavrino.el.cks usr/share/tavrino/tavrino.el.hlp | sort)
[ "$files" = "$expected" ] || e2e_fail "the package holds: $(echo $files); wanted: $(echo $expected)"
root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root" || e2e_fail "dpkg-deb -x failed"
data="$root/usr/share/tavrino"
cmp -s "$data/tavrino.hlp" "$TAVRINO_SOURCE_DIR/data/tavrino.hlp" || e2e_fail "the packaged manual differs from data/tavrino.hlp"
for gz in usr/share/man/man1/tavrino.1.gz usr/share/doc/tavrino/changelog.gz; do
    gzip -t "$root/$gz" 2>/dev/null || e2e_fail "$gz is not gzip"
done
cmp -s <(gzip -dc "$root/usr/share/man/man1/tavrino.1.gz") "$TAVRINO_SOURCE_DIR/data/tavrino.1" ||
    e2e_fail "the packaged manual page differs from data/tavrino.1"
# A native package's changelog is the Debian changelog; its latest entry names
# the package's version.
gzip -dc "$root/usr/share/doc/tavrino/changelog.gz" | head -1 | grep -qF "tavrino ($version) " ||
    e2e_fail "the changelog's first entry is not version $version"
head -1 "$root/usr/share/doc/tavrino/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    e2e_fail "the copyright file is not in the machine-readable format"
out=$(cd / && "$root/usr/bin/tavrino" --version </dev/null)
[ "$out" = "tavrino $version" ] || e2e_fail "--version from the package printed: $out"

# ---- lintian: no error. Its warnings would show here as well.
if command -v lintian >/dev/null; then
    report=$(lintian --fail-on error "$deb" 2>&1)
    status=$?
    printf '%s\n' "$report" | grep -q '^E: ' && e2e_fail "lintian reports errors: $report"
    [ "$status" = 0 ] || e2e_fail "lintian failed ($status): $report"
    [ -z "$report" ] || printf 'lintian says:\n%s\n' "$report"
    echo "ok: lintian reports no error"
else
    echo "skipped: lintian (make deb installs it)"
fi

# ---- The extracted program adopts the packaged index: nothing is written
# into its data directory, though it may write there, nor into the cache.
# The package's data directory is the prefix's, not the temporary root's, so
# the search list is pointed at the extracted one.
snapshot() { (cd "$1" && find . -printf '%p %i %s %T@\n' | sort); }
before=$(snapshot "$data")
elsewhere="$E2E_TMP/elsewhere"
mkdir "$elsewhere"
E2E_CWD="$elsewhere" e2e_run KORAM="$data" -- "$root/usr/bin/tavrino"
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Tavrino Help "
e2e_wait_text "Getting started"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
e2e_tmux kill-server
[ "$(snapshot "$data")" = "$before" ] || e2e_fail "a start wrote into the data directory: $(ls -la "$data")"
[ -z "$(ls -A "$elsewhere")" ] || e2e_fail "a start wrote into the current directory"
[ ! -e "$E2E_TMP/xdg-cache/tavrino" ] || e2e_fail "a start with the packaged index used the cache"
echo "ok: the extracted program adopts the packaged index"

# ---- Installed for real, started as root, removed: nothing is left.
if [ "$(id -u)" != 0 ]; then
    echo "skipped: installing the package (needs root)"
    e2e_pass
fi
if dpkg -s tavrino >/dev/null 2>&1 || [ -e /usr/share/tavrino ] || [ -e /usr/bin/tavrino ]; then
    echo "skipped: installing the package (a tavrino is installed already)"
    e2e_pass
fi
installed=""
remove_package() {
    [ -n "$installed" ] && dpkg -r tavrino >/dev/null 2>&1
    e2e_cleanup
}
trap remove_package EXIT
# A test stopped on its timeout removes the package as well.
trap 'exit 1' TERM INT
dpkg -i "$deb" >"$E2E_TMP/dpkg.log" 2>&1 || e2e_fail "dpkg -i failed: $(cat "$E2E_TMP/dpkg.log")"
installed=1
before=$(snapshot /usr/share/tavrino)
E2E_CWD="$elsewhere" e2e_run -u KORAM -- /usr/bin/tavrino
e2e_wait_text "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_text "Getting started"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored
[ "$(snapshot /usr/share/tavrino)" = "$before" ] ||
    e2e_fail "a root start wrote into /usr/share/tavrino: $(ls -la /usr/share/tavrino)"
dpkg -r tavrino >"$E2E_TMP/dpkg.log" 2>&1 || e2e_fail "dpkg -r failed: $(cat "$E2E_TMP/dpkg.log")"
installed=""
grep -i "not empty" "$E2E_TMP/dpkg.log" && e2e_fail "dpkg -r left a directory behind"
for left in /usr/share/tavrino /usr/bin/tavrino /usr/share/doc/tavrino /usr/share/man/man1/tavrino.1.gz; do
    [ ! -e "$left" ] || e2e_fail "$left is left after dpkg -r"
done
echo "ok: installed, started as root and removed, nothing is left"
e2e_pass
