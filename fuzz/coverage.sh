#!/usr/bin/env bash
# Source-based coverage of the fuzz targets: builds them with clang's coverage
# mapping (build-fuzz-cov), replays each target's corpus (build-fuzz/corpus/,
# as run.sh left it) and lists, per target, the functions of the core that no
# input reached. A developer tool: needs llvm-profdata and llvm-cov (version 14
# names are tried first), e.g. apt-get install llvm.
#   bash fuzz/coverage.sh [target...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
corpora=${FUZZ_BUILD:-$root/build-fuzz}/corpus
build=$root/build-fuzz-cov
out=$build/report
all=(fuzz_keys fuzz_format fuzz_lang fuzz_index fuzz_help fuzz_diff fuzz_walk fuzz_manual
     fuzz_select fuzz_path fuzz_msgbox fuzz_display)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

tool() { command -v "$1-14" || command -v "$1" || { echo "coverage: $1 not found" >&2; exit 1; }; }
profdata=$(tool llvm-profdata)
cov=$(tool llvm-cov)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRINO_FUZZ=ON -DTAVRINO_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
ninja -C "$build" "${targets[@]}" >/dev/null
mkdir -p "$out"

for t in "${targets[@]}"; do
    corpus=$corpora/$t
    if [ ! -d "$corpus" ]; then
        echo "== $t: no corpus in $corpus (run fuzz/run.sh first)"
        continue
    fi
    rm -f "$out/$t".*.profraw
    LLVM_PROFILE_FILE="$out/$t.%p.profraw" "$build/fuzz/$t" -runs=0 -timeout=30 -rss_limit_mb=4096 \
        "$corpus" >"$out/$t.replay.log" 2>&1 || true
    "$profdata" merge -sparse "$out/$t".*.profraw -o "$out/$t.profdata"
    "$cov" export -summary-only=false "$build/fuzz/$t" -instr-profile="$out/$t.profdata" \
        >"$out/$t.json"
done

# Per target, the core functions its corpus never ran in the files where it ran
# any; then the functions no target ran at all.
python3 - "$out" "$root" "${targets[@]}" <<'PY'
import json, os, subprocess, sys
out, root, targets = sys.argv[1], sys.argv[2].rstrip('/') + '/', sys.argv[3:]
core = ('help/', 'lang/', 'shell/', 'screen/', 'ui/', 'platform/common/', 'platform/headless/')
counts = {}
for t in targets:
    path = os.path.join(out, t + '.json')
    if not os.path.exists(path):
        continue
    c = {}
    for fn in json.load(open(path))['data'][0]['functions']:
        files = [f[len(root):] for f in fn['filenames'] if f.startswith(root)]
        if files and files[0].startswith(core):
            key = (files[0], fn['name'])
            c[key] = c.get(key, 0) + fn['count']
    counts[t] = c
# The test controls of the headless backend are not the core's.
every = sorted(k for k in set(k for c in counts.values() for k in c) if 'Headless' not in k[1])
# Internal functions are named "file:symbol".
raw = [n.split(':', 1)[1] if ':' in n and not n.startswith('_Z') else n for _, n in every]
names = subprocess.run(['c++filt'], input='\n'.join(raw), capture_output=True, text=True).stdout.split('\n')

def short(name):
    name = name.replace('(anonymous namespace)::', '').replace('[abi:cxx11]', '')
    flat, depth = '', 0
    for ch in name:  # template arguments out
        depth += ch == '<'
        if depth == 0:
            flat += ch
        depth -= ch == '>' and depth > 0
    if flat.startswith('operator'):
        return flat
    head = flat.split('(')[0].strip()
    return head.split(' ')[-1] or name

pretty = {k: short(n) for k, n in zip(every, names)}
for t, c in counts.items():
    reached = [k for k in every if c.get(k, 0) > 0]
    files = set(k[0] for k in reached)
    print(f'== {t}: {len(reached)} of {len(every)} core functions reached; not reached in the files it reaches:')
    by_file = {}
    for k in every:
        if c.get(k, 0) == 0 and k[0] in files:
            by_file.setdefault(k[0], set()).add(pretty[k])
    for f in sorted(by_file):
        print(f'   {f}: ' + ', '.join(sorted(by_file[f])))
if len(counts) > 1:
    none = [k for k in every if all(c.get(k, 0) == 0 for c in counts.values())]
    print(f'== all of {", ".join(counts)}: {len(every) - len(none)} of {len(every)} reached; never reached:')
    by_file = {}
    for k in none:
        by_file.setdefault(k[0], set()).add(pretty[k])
    for f in sorted(by_file):
        print(f'   {f}: ' + ', '.join(sorted(by_file[f])))
PY
