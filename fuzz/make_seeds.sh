#!/usr/bin/env bash
# Writes the seed inputs of fuzz/seeds/ that need the real loader: indexes
# that match their help files, made by running the fuzz targets once on the
# help file alone (each full pass writes its index), and the inputs built from
# the bundled data. Run after a change to the index format or the data files:
#   bash fuzz/make_seeds.sh [build-dir]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-fuzz}
seeds=$root/fuzz/seeds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_once() { # target input-file scratch-dir
    TAVRINO_FUZZ_DIR=$3 "$build/fuzz/$1" -runs=1 "$2" >/dev/null 2>&1
}

mkdir -p "$seeds"/{index,help,diff,walk,manual,select,path,msgbox,display,shell,find}

# fuzz_index: the index of its own help file, as the full pass writes it.
: >"$work/empty"
run_once fuzz_index "$work/empty" "$work/index"
cp "$work/index/index.cks" "$seeds/index/matching"
# The same index with the last screen's count at its largest value.
sed '$d' "$work/index/index.cks" >"$seeds/index/count-cut"
printf '32767\r\n' >>"$seeds/index/count-cut"

# fuzz_help: help files with the index that matches each.
for help in "$root/tests/fixtures/help/sample.hlp" "$root/tests/fixtures/shell/mini.hlp" "$root/data/tavrino.hlp"; do
    name=$(basename "$help" .hlp)
    rm -rf "$work/help"
    run_once fuzz_help "$help" "$work/help"
    { cat "$help"; printf '\n@@INDEX@@\n'; cat "$work/help/tavrino.cks"; } >"$seeds/help/$name"
done

# The bundled manual's index with its screens listed back to front: an index
# that lists them out of file order, so a search reads them by offset.
python3 - "$seeds/help/tavrino" "$seeds/help/tavrino-reversed" <<'PY'
import sys
text = open(sys.argv[1], 'rb').read()
help_part, index = text.split(b'\n@@INDEX@@\n', 1)
head, records = index.split(b'[---]\r\n', 1)
lines = records.split(b'\r\n')
ending = lines.pop() if lines and lines[-1] == b'' else None
triples = [lines[i:i + 3] for i in range(0, len(lines) - len(lines) % 3, 3)]
body = b''.join(b'\r\n'.join(t) + b'\r\n' for t in reversed(triples))
open(sys.argv[2], 'wb').write(help_part + b'\n@@INDEX@@\n' + head + b'[---]\r\n' + body)
PY

# fuzz_diff: the help files as they are, and each with an edited copy of the
# same size behind its stale index: two text lines joined, one split.
for help in "$root/tests/fixtures/help/sample.hlp" "$root/tests/fixtures/shell/mini.hlp" "$root/data/tavrino.hlp"; do
    name=$(basename "$help" .hlp)
    cp "$help" "$seeds/diff/$name"
    python3 - "$help" "$seeds/diff/$name" <<'PY'
import re, sys
text = open(sys.argv[1], 'rb').read()
out = sys.argv[2]
body = text.index(b'::SCREEN')
# the end of a text line followed by another text line, after the first name line
name = text.index(b'\n', body + 9) + 1
after = text.index(b'\n', name) + 1  # past the name line, which must stay
m = re.compile(rb'[^:\r\n][^\r\n]*(\r?\n)(?=[^:\r\n])').search(text, after)
if m:
    end = m.group(1)
    joined = text[:m.start(1)] + b' ' * len(end) + text[m.end(1):]
    open(out + '-joined', 'wb').write(text + b'\n@@STALE@@\n' + joined)
s = text.find(b' ', after)
if s > 0:
    split = text[:s] + b'\n' + text[s + 1:]
    open(out + '-split', 'wb').write(text + b'\n@@STALE@@\n' + split)
PY
done

# fuzz_walk: a help file, then keys: Enter past the intro, Down, Enter, PgDn,
# End, Up, Esc, a hot key.
printf '\x00\x03\x00\x05\x07\x02\x01S\x00' >"$work/keys"
for help in "$root/tests/fixtures/help/sample.hlp" "$root/tests/fixtures/shell/mini.hlp"; do
    name=$(basename "$help" .hlp)
    { cat "$help"; printf '\n@@KEYS@@\n'; cat "$work/keys"; printf '\n@@TOPIC@@\nStarting\n'; } >"$seeds/walk/$name"
done
# The sample file changed between the walk and the screen: a line added to
# each screen, then the file cut short.
sample=$root/tests/fixtures/help/sample.hlp
{ cat "$sample"; printf '\n@@KEYS@@\n'; cat "$work/keys"; printf '\n@@TOPIC@@\nColours\n@@CHANGED@@\n'
  sed '/^Starting$/a added line' "$sample"; } >"$seeds/walk/changed"
{ cat "$sample"; printf '\n@@KEYS@@\n'; cat "$work/keys"; printf '\n@@TOPIC@@\nColours\n@@CHANGED@@\n'
  head -c 200 "$sample"; } >"$seeds/walk/cut-short"

# fuzz_manual: key runs over the bundled manual.
printf '\x00\x00' >"$seeds/manual/first-item"
printf '\x00\x03\x00\x05\x05\x07\x04\x06\x01\x03\x03\x00\x00\x01\x01' >"$seeds/manual/down-pages"
printf '\x00\x07\x00\x00\x02\x00\x00\x01\x01\x01' >"$seeds/manual/last-item"
# The page search (/, n, N, Backspace) and the mouse: FF, the action (0 a
# click, 1 and 2 the wheel), the row and the column, each 4 past the cell.
printf '\x00\x00\x00/thx\x0ae\x00nnN\x01\x01\x01' >"$seeds/manual/page-search"
printf '\x00\xff\x00\x0b\x10\xff\x00\x0c\x12\xff\x02\x0a\x14\xff\x01\x0a\x14\xff\x00\x0a\x0e\x01\x01' >"$seeds/manual/clicks"

# fuzz_select: config.dez naming the fuzzed file, then a language file.
for ost in "$root/data/english.ost" "$root/tests/fixtures/lang/features.ost"; do
    name=$(basename "$ost" .ost)
    { printf 'Tavrino configuration\n2\n3\n4\n5\nfuzzlang\n\n@@LANG@@\n'; cat "$ost"; } >"$seeds/select/$name"
done
printf 'short\nenglish.ost\n\n@@LANG@@\n' >"$seeds/select/default"

# fuzz_msgbox: a mode byte, then a language file.
{ printf '\x00'; cat "$root/data/english.ost"; } >"$seeds/msgbox/english-colour"
{ printf '\x01'; cat "$root/data/english.ost"; } >"$seeds/msgbox/english-mono"
{ printf '\x02'; cat "$root/data/english.ost"; printf '\n@@NUMBERS@@\n\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x01\x0b\x0c\x0d'; } >"$seeds/msgbox/english-40"

# fuzz_path: a program path, then KORAM.
printf '/opt/tavrino/bin/tavrino\n/usr/share/doc;relative/dir:/etc/tavrino/::;' >"$seeds/path/mixed"
printf 'tavrino\n' >"$seeds/path/bare"

# fuzz_display: a mode, the colours and pairs, then window operations.
printf '\x03\x10\x81\x00\x00\x0a\x14\x05\x05\x0e\x01\x00\x04\x00\x02\x0cHello\tworld\xcd\x00\x05\x03 T \x00\x09\x06\x07' >"$seeds/display/colour"
printf '\x07\x02\x02\x00\x00\x05\x05\x14\x0a\x07\x00\x00\x04\x00\x02\x05\x00\x07\x70\x01\x0f' >"$seeds/display/mono"

# fuzz_shell: flags, the start mode, the terminal's size, an allocation
# number, the command line, the help file, the keys. In the keys FF 00 r c is
# a click at row r-4, column c-4, FF 01 / FF 02 the wheel there, FD a break.
shell_seed() { # name header args help keys [state]
    { printf "$2"; printf '%s\n@@HELP@@\n' "$3"; cat "$4"; printf '\n@@KEYS@@\n'; printf "$5"
      [ $# -lt 6 ] || printf '\n@@STATE@@\n%s' "$6"; } >"$seeds/shell/$1"
}
sample=$root/tests/fixtures/help/sample.hlp
manual=$root/data/tavrino.hlp
shell_seed view '\x00\x00\x00\x00\x00' '' "$sample" '\x00\x03\x00/line\x00nN\x0a\x0a\x01\x01'
shell_seed clicks '\x00\x00\x00\x00\x00' '' "$manual" \
    '\x00\xff\x00\x0b\x10\xff\x00\x0c\x12\xff\x01\x0c\x12\xff\x02\x0c\x12\xff\x00\x0a\x0e\xff\x00\x04\x04\x01\x01'
shell_seed pages '\x00\x00\x00\x00\x00' '' "$manual" \
    '\x00\x00\xff\x02\x0a\x14\xff\x01\x0a\x14\xff\x00\x0a\x14/the\x00nnN\x0c\x01\x01\x01'
shell_seed find '\x00\x00\x00\x00\x00' $'--find\nthe' "$manual" '\x03\x03\xff\x00\x0a\x14\x00nN\x01\xff\x02\x0a\x14\x0c\x01\x01'
shell_seed find-none '\x00\x00\x00\x00\x00' $'--find\nzzqqxx' "$sample" '\x00'
shell_seed find-box '\x00\x00\x00\x00\x00' '' "$manual" '\x00/Colour\x0a\x0a\xfe\x00\x03\xb1\x00\x00\x01\x01\x01'
shell_seed topic '\x00\x00\x00\x00\x00' 'Colo' "$sample" '\x01'
shell_seed topic-list '\x00\x00\x00\x00\x00' 'e' "$manual" '\x03\xff\x00\x09\x14\x01\x01'
shell_seed list '\x00\x00\x00\x00\x00' '--list' "$manual" ''
shell_seed dump '\x00\x00\x00\x00\x00' $'--dump\nColours' "$sample" ''
shell_seed dump-pipe '\x20\x00\x00\x00\x00' 'Starting' "$sample" ''
shell_seed check '\x00\x00\x00\x00\x00' '--check' "$sample" ''
shell_seed check-reference '\x00\x00\x00\x00\x00' $'--check\n--reference\noriginal.hlp\ntavrino.hlp' \
    "$root/data/tavrino.el.hlp" ''
shell_seed check-mismatch '\x00\x00\x00\x00\x00' $'--check\n--reference=original.hlp' "$sample" ''
shell_seed resume '\x00\x00\x00\x00\x00' '--resume' "$manual" '\x00\x03\x00\x01\x01'
shell_seed resume-marks '\x00\x00\x00\x00\x00' '--resume' "$manual" "\\x05'a\\x05''\\x01mb'b\\x01\\x01" \
    $'last Page keys\npos 3 Page keys\npos 1 Menu keys\nmark a 2 Menu keys\nmark Z 0 Gone\nbogus line\n'
shell_seed marks '\x00\x00\x00\x00\x00' '' "$manual" "\\x00\\x03\\x00ma\\x05'a''\\x05'z\\x01\\x01"
shell_seed no-state '\x00\x00\x00\x00\x00' '--no-state' "$manual" "\\x00\\x03\\x00ma'a\\x01\\x01" 'last Menu keys\n'
shell_seed menu-mark '\x00\x00\x00\x00\x00' '' "$manual" "\\x00'a\\x01'q\\x01\\x01" $'mark a 1 Menu keys\n'
shell_seed bad-short-option '\x00\x00\x00\x00\x00' '-Zq' "$sample" ''
shell_seed check-lang '\x00\x00\x00\x00\x00' $'--check\ngreek.ost\n--reference\nenglish.ost' "$sample" ''
shell_seed stdin '\x00\x00\x00\x00\x00' $'-f\n-' "$sample" '\x00\x03\x00\x01\x01'
shell_seed stdin-check '\x00\x00\x00\x00\x00' $'--check\n-f\n-' "$sample" ''
shell_seed options '\x00\x00\x00\x00\x00' $'-V7\n--no-mouse\n--width\n40' "$sample" '\x00\x03\x00\x01\x01'
shell_seed bad-mode '\x00\x00\x00\x00\x00' '-V99' "$sample" ''
shell_seed help-text '\x00\x00\x00\x00\x00' '--help' "$sample" ''
shell_seed break '\x00\x00\x00\x00\x00' '' "$sample" '\x00\x03\xfd\x00'
shell_seed greek '\x04\x00\x00\x00\x00' '' "$sample" '\x00\x01'
shell_seed missing-language '\x06\x00\x00\x00\x00' '' "$sample" '\x00\x01'
shell_seed locale '\x00\x80\x00\x00\x00' '' "$sample" '\x00\x03\x00\x01\x01'
shell_seed locale-keyword '\x02\x80\x00\x00\x00' $'-L\nja\n--find\nline' "$sample" '\x00\x01'
shell_seed no-language '\x01\x00\x00\x00\x00' '' "$sample" ''
shell_seed no-config-no-language '\x07\x00\x00\x00\x00' '' "$sample" ''
shell_seed cache '\x40\x00\x00\x00\x00' '' "$sample" '\x00\x03\x00\x01\x01'
shell_seed cache-named '\xc0\x00\x00\x00\x00' '' "$sample" '\x00\x03\x00\x01\x01'
for n in 0 3 40 120 400; do
    shell_seed "memory-$n" "\\x08\\x00\\x00\\x$(printf %02x $((n % 256)))\\x$(printf %02x $((n / 256)))" '' "$manual" '\x00\x03\x00\x01\x01'
done
shell_seed memory-all '\x18\x00\x00\x20\x00' '' "$manual" '\x00\x03\x00'
shell_seed mono-start '\x00\x07\x00\x00\x00' '' "$sample" '\x00\x03\x00\x01\x01'
shell_seed odd-mode-small '\x00\x2c\x0c\x00\x00' '' "$manual" '\x00\x03\x00\x05\x01\x01'
shell_seed bad-option '\x00\x00\x00\x00\x00' '--frobnicate' "$sample" ''
shell_seed missing-value '\x00\x00\x00\x00\x00' $'Colours\n--find' "$sample" ''
shell_seed file-here '\x00\x00\x00\x00\x00' $'-f\ntavrino.hlp\nColours' "$sample" '\x01'
# Breaks at service points over the sample: while the language is read (5),
# while the help file is (9), while its index is written (10), in the walk (12).
for n in 5 9 10 12; do
    shell_seed "break-at-$n" "\\x00\\x00\\x00\\x$(printf %02x "$n")\\x00" '' "$sample" '\x00\x03\x00\x01'
done
printf '::INTRO\n%s\nText.\n::MENU\nTop\nLeave\nWide\n::SCREEN\nWide\n' "$(printf 'T%.0s' {1..78})" >"$work/long.hlp"
for i in $(seq 1 30); do printf '%s\n' "$(printf 'w%.0s' {1..90})" >>"$work/long.hlp"; done
printf '::END\n' >>"$work/long.hlp"
shell_seed long-lines '\x00\x00\x00\x00\x00' '' "$work/long.hlp" '\x00\x00\x01\x00\x00\x00\x01\x01'
shell_seed check-long '\x00\x00\x00\x00\x00' $'--check\n--strict\n--width\n60' "$work/long.hlp" ''
shell_seed wide '\x00\x00\x62\x00\x00' $'--find\nkey' "$manual" '\x03\x00\x05\x01\x01'

# fuzz_find: a pattern line, then a help file.
{ printf 'line\n'; cat "$sample"; } >"$seeds/find/sample"
{ printf 'the\n'; cat "$manual"; } >"$seeds/find/manual"
{ printf 'Colour\n'; cat "$manual"; } >"$seeds/find/manual-capital"
{ printf '\xce\xb5\xce\xbb\xce\xbb\xce\xb7\xce\xbd\n'; cat "$seeds/help/utf8"; } >"$seeds/find/utf8"
{ printf '\xe2\x95\x90\n::MENU\nTop\nLeave\nBox\n::SCREEN\nBox\n\xc9\xcd\xcd\xbb box\n\xcd\xcd \xcd\n'
  printf '::SCREEN\nOther\n\tplain \xcd text\n::END\n'; } >"$seeds/find/cp437"
shell_seed check-cp437 '\x00\x00\x00\x00\x00' '--check' "$seeds/find/cp437" ''
# More screens than a search serves at once, so it shows its progress.
python3 - "$work/many.hlp" <<'PY'
import sys
with open(sys.argv[1], 'w') as f:
    f.write('::MENU\nTop\nLeave\nS1\nS600\nS1200\n')
    for i in range(1, 1301):
        f.write(f'::SCREEN\nS{i}\nline {i} x\n')
    f.write('::END\n')
PY
shell_seed many-find '\x00\x00\x00\x00\x00' $'--find\nx' "$work/many.hlp" '\x00\x03\x00\x01\x01'
shell_seed many-box '\x00\x00\x00\x00\x00' '' "$work/many.hlp" '/line 12\x00\x01\x01/x\x00\x01\x01'
# A keyword in the wrong case and a screen longer than a page holds.
{ printf '::MENU\nTop\nLeave\nLong\n::SCREEN\nLong\n'; seq 1 740; printf '::end\n::END\n'; } >"$work/odd.hlp"
shell_seed check-odd '\x00\x00\x00\x00\x00' '--check' "$work/odd.hlp" ''
# Info manuals: the help file's bytes are the manual "manual" along INFOPATH.
info=$root/tests/fixtures/info
shell_seed info-plain '\x00\x00\x00\x00\x00' $'--info\nmanual' "$info/plain.info" '\x03\x00\x05\x01\x01'
shell_seed info-refs '\x00\x00\x00\x00\x00' '--info=manual' "$info/refs.info" '\x00\x03\x00\x01\x01'
shell_seed info-broken '\x00\x00\x00\x00\x00' $'-i\nmanual\n--find\nnode' "$info/broken.info" '\x00\x01'
shell_seed info-latin1 '\x00\x00\x00\x00\x00' $'-imanual' "$info/latin1.info" '\x00\x01'
shell_seed info-dir '\x00\x00\x00\x00\x00' '--info' "$info/other.info" '\x00\x03\x00\x01\x01'
shell_seed info-check '\x00\x00\x00\x00\x00' $'--check\nmanual.info' "$info/wrongtags.info" ''
shell_seed info-list '\x20\x00\x00\x00\x00' $'--info\nmanual\n--list' "$info/plain.info" ''
# Links: a help file that asks for them, with links that name screens
# loosely, one that names none, braces that make no link.
{ printf '::LINKS\n::MENU\nTop\nLeave\nAlpha\n::SCREEN\nAlpha\n'
  printf 'See {Beta} and {the third|gamma page} and {Gamme page}, {{ braces.\n'
  printf 'A broken {link to nowhere|Alphx} and an open { brace and {} and {text|}.\n'
  printf '::SCREEN\nBeta\nBack to {alpha}; only links reach this screen.\n'
  printf '::SCREEN\nGamma page\nThe end {Beta|Beta}.\n::END\n'; } >"$work/links.hlp"
shell_seed links-view '\x00\x00\x00\x00\x00' '' "$work/links.hlp" '\x03\x00\x0b\x00\x0b\x0b\x00\x0a\x0a\xff\x00\x0c\x12\x01\x01\x01'
shell_seed links-check '\x00\x00\x00\x00\x00' '--check' "$work/links.hlp" ''
shell_seed links-find '\x00\x00\x00\x00\x00' $'--find\nthird' "$work/links.hlp" '\x00\x01\x01'
shell_seed links-topic '\x00\x00\x00\x00\x00' 'gamma' "$work/links.hlp" '\x0b\x00\x01\x01'
