#!/usr/bin/env bash
# Source-based coverage of the fuzz targets: builds them with clang's coverage
# mapping (build-fuzz-cov), replays each target's corpus (build-fuzz/corpus/,
# as run.sh left it) and lists, per target, the functions of the core that no
# input reached, then those no target reached at all. Functions are named by
# their signatures, so each overload, template instance and lambda counts on
# its own. A developer tool: needs llvm-profdata and llvm-cov (version 14 names
# are tried first), e.g. apt-get install llvm.
#   bash fuzz/coverage.sh [target...]     (default: every target of fuzz/CMakeLists.txt)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
corpora=${FUZZ_BUILD:-$root/build-fuzz}/corpus
build=$root/build-fuzz-cov
out=$build/report

tool() { command -v "$1-14" || command -v "$1" || { echo "coverage: $1 not found" >&2; exit 1; }; }
profdata=$(tool llvm-profdata)
cov=$(tool llvm-cov)
filt=$(tool llvm-cxxfilt)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRINO_FUZZ=ON -DTAVRINO_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$build/fuzz/targets.txt"
ninja -C "$build" "${targets[@]}" >/dev/null
mkdir -p "$out"

measured=()
for t in "${targets[@]}"; do
    corpus=$corpora/$t
    rm -f "$out/$t".*.profraw "$out/$t.json"
    if [ ! -d "$corpus" ]; then
        echo "== $t: no corpus in $corpus (run fuzz/run.sh first)"
        continue
    fi
    LLVM_PROFILE_FILE="$out/$t.%p.profraw" "$build/fuzz/$t" -runs=0 -timeout=30 -rss_limit_mb=4096 \
        "$corpus" >"$out/$t.replay.log" 2>&1 || true
    "$profdata" merge -sparse "$out/$t".*.profraw -o "$out/$t.profdata"
    "$cov" export -summary-only=false "$build/fuzz/$t" -instr-profile="$out/$t.profdata" \
        >"$out/$t.json"
    measured+=("$t")
done
[ ${#measured[@]} -gt 0 ] || exit 1

# Per target, the core functions its corpus never ran in the files where it ran
# any; then the functions no target ran at all.
python3 - "$out" "$root" "$filt" "${measured[@]}" <<'PY'
import json, os, subprocess, sys
out, root, filt, targets = sys.argv[1], sys.argv[2].rstrip('/') + '/', sys.argv[3], sys.argv[4:]
core = ('base/', 'help/', 'lang/', 'shell/', 'screen/', 'ui/', 'platform/common/', 'platform/headless/')
counts = {}
for t in targets:
    c = {}
    for fn in json.load(open(os.path.join(out, t + '.json')))['data'][0]['functions']:
        files = [f[len(root):] for f in fn['filenames'] if f.startswith(root)]
        if files and files[0].startswith(core):
            key = (files[0], fn['name'])
            c[key] = c.get(key, 0) + fn['count']
    counts[t] = c
# The test controls of the headless backend are not the core's.
every = sorted(k for k in set(k for c in counts.values() for k in c) if 'Headless' not in k[1])
# Internal functions are named "file:symbol".
raw = [n.split(':', 1)[1] if ':' in n and not n.startswith('_Z') else n for _, n in every]
names = subprocess.run([filt], input='\n'.join(raw) + '\n', capture_output=True,
                       text=True).stdout.split('\n')

# The standard library's default arguments add nothing to a signature.
Defaults = ('std::allocator<', 'std::char_traits<', 'std::less<', 'std::default_delete<',
            'std::hash<', 'std::equal_to<')
Spelled = {'std::__cxx11::basic_string<char>': 'std::string',
           'std::basic_string_view<char>': 'std::string_view',
           'std::__cxx11::basic_string<char32_t>': 'std::u32string'}

def args_of(text, start):
    """The template arguments from text[start] ('<') on, and the index past '>'."""
    parts, depth, cur, i = [], 0, '', start + 1
    while i < len(text):
        ch = text[i]
        if ch in '<(':
            depth += 1
        elif ch in '>)':
            if depth == 0:
                parts.append(cur.strip())
                return parts, i + 1
            depth -= 1
        elif ch == ',' and depth == 0:
            parts.append(cur.strip())
            cur, i = '', i + 1
            continue
        cur += ch
        i += 1
    return parts + [cur.strip()], i

def plain(text):
    result, i = '', 0
    while i < len(text):
        ch = text[i]
        if ch == '<' and not result.endswith('operator') and not result.endswith('operator<'):
            parts, i = args_of(text, i)
            kept = [plain(p) for p in parts if p and not p.startswith(Defaults)]
            result = result.rstrip() + '<' + ', '.join(kept) + '>'
            for long, short in Spelled.items():
                if result.endswith(long):
                    result = result[:-len(long)] + short
            continue
        result += ch
        i += 1
    return result

def signature(name):
    name = name.replace('(anonymous namespace)::', '').replace('[abi:cxx11]', '')
    try:
        return plain(name)
    except RecursionError:
        return name

pretty = {k: signature(n) for k, n in zip(every, names)}

def listing(keys):
    by_file = {}
    for k in keys:
        by_file.setdefault(k[0], []).append(pretty[k])
    for f in sorted(by_file):
        print(f'   {f}:')
        for s in sorted(by_file[f]):
            print(f'      {s}')

for t, c in counts.items():
    reached = [k for k in every if c.get(k, 0) > 0]
    files = set(k[0] for k in reached)
    print(f'== {t}: {len(reached)} of {len(every)} core functions reached; not reached in the files it reaches:')
    listing([k for k in every if c.get(k, 0) == 0 and k[0] in files])
if len(counts) > 1:
    none = [k for k in every if all(c.get(k, 0) == 0 for c in counts.values())]
    print(f'== all {len(counts)} targets ({", ".join(counts)}): '
          f'{len(every) - len(none)} of {len(every)} reached, {len(none)} never reached:')
    listing(none)
PY
