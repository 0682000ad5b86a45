#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 60), FUZZ_JOBS of them at a time (default: the
# number of cores, at most the number of targets). Every target runs to its
# end; the run fails when any found a fault, and the input that caused it is
# left in build-fuzz/artifacts/. FUZZ_TARGETS="fuzz_diff fuzz_walk" runs a few.
set -euo pipefail

secs=${FUZZ_SECONDS:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRINO_FUZZ=ON -DTAVRINO_TESTS=OFF >/dev/null
# Every target fuzz/CMakeLists.txt defines, unless FUZZ_TARGETS names some.
mapfile -t all <"$build/fuzz/targets.txt"
read -r -a targets <<<"${FUZZ_TARGETS:-${all[*]}}"
jobs=${FUZZ_JOBS:-$(nproc)}
[ "$jobs" -gt "${#targets[@]}" ] && jobs=${#targets[@]}
[ "$jobs" -lt 1 ] && jobs=1
ninja -C "$build" "${targets[@]}"

# fuzz/seeds/<name without fuzz_>, and the data some targets share.
seed_dirs() {
    echo "$root/fuzz/seeds/${1#fuzz_}"
    case $1 in
        fuzz_lang) echo "$root/tests/fixtures/lang $root/data" ;;
        fuzz_help) echo "$root/tests/fixtures/help $root/data" ;;
        fuzz_diff) echo "$root/tests/fixtures/help" ;;
        fuzz_text) echo "$root/tests/fixtures/lang" ;;
        fuzz_agree) echo "$root/fuzz/seeds/diff $root/tests/fixtures/help $root/tests/fixtures/lang" ;;
        fuzz_info) echo "$root/tests/fixtures/info" ;;
    esac
}

# Copies the small files of the seed folders into the target's corpus.
seed() {
    local corpus=$1; shift
    local dir
    for dir in "$@"; do
        [ -d "$dir" ] || continue
        find "$dir" -type f -size -256k -print0 |
            while IFS= read -r -d '' f; do cp "$f" "$corpus/seed-$(basename "$f")-$(cksum <"$f" | cut -d' ' -f1)"; done
    done
}

# One target for the set time; its summary line goes to standard output.
run_one() {
    local t=$1 corpus="$build/corpus/$1" log="$build/$1.log" runs
    mkdir -p "$corpus"
    # shellcheck disable=SC2046
    seed "$corpus" $(seed_dirs "$t")
    if ! "$build/fuzz/$t" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "$corpus" >"$log" 2>&1; then
        echo "FAIL: $t found a fault (log: $log; the input is in $build/artifacts/)"
        return 1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "$t: $runs executions, no findings"
}

mkdir -p "$build/artifacts"
echo "== ${#targets[@]} targets, ${secs}s each, $jobs at a time"
status=0
running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
if [ "$status" -ne 0 ]; then
    for log in "$build"/*.log; do
        grep -q 'ERROR: libFuzzer\|ERROR: AddressSanitizer\|runtime error\|fuzz_[a-z]*: ' "$log" 2>/dev/null &&
            { echo "---- $log"; tail -40 "$log"; }
    done
    exit 1
fi
