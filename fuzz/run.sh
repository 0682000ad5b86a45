#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 60). Fails on the first finding; the input that caused
# it is left in build-fuzz/artifacts/.
set -euo pipefail

secs=${FUZZ_SECONDS:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
targets=(fuzz_keys fuzz_format fuzz_lang fuzz_index fuzz_help)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRINO_FUZZ=ON -DTAVRINO_TESTS=OFF >/dev/null
ninja -C "$build" "${targets[@]}"

seed_dirs() {
    case $1 in
        fuzz_keys) echo "$root/fuzz/seeds/keys" ;;
        fuzz_format) echo "$root/fuzz/seeds/format" ;;
        fuzz_lang) echo "$root/tests/fixtures/lang $root/data" ;;
        fuzz_index) echo "$root/tests/fixtures/help" ;;
        fuzz_help) echo "$root/tests/fixtures/help $root/data" ;;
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

mkdir -p "$build/artifacts"
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    # shellcheck disable=SC2046
    seed "$corpus" $(seed_dirs "$t")
    echo "== $t: ${secs}s"
    log="$build/$t.log"
    if ! "$build/fuzz/$t" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "$corpus" >"$log" 2>&1; then
        tail -40 "$log"
        echo "FAIL: $t found a fault; the input is in $build/artifacts/"
        exit 1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    echo "$t: $runs executions, no findings"
done
