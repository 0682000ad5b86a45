#!/usr/bin/env bash
# The language follows the locale through the shipped config.dez (@locale)
# and the table file "languages", whether or not that locale is installed;
# the character set still comes from LC_CTYPE. Japanese boxes keep their
# frames closed with two columns to each character; a language without a
# help file of its own gets the English one and a notice saying so.
source "$(dirname "$0")/lib.sh"
e2e_init
run="$E2E_TMP/run"
mkdir -p "$run"
for file in tavrino.hlp english.ost greek.ost japanese.ost languages config.dez; do
    cp "$TAVRINO_SOURCE_DIR/data/$file" "$run/"
done

width() { printf '%s' "$1" | LC_ALL=C.UTF-8 wc -L; }

# The box whose top border holds TITLE: on each of its rows the right frame
# stands in the column of the top right corner, counted in cells.
expect_closed_box() {
    local LC_ALL=C.UTF-8
    local title=$1 rows=() i top=-1 left want row rest inner col
    mapfile -t rows < <(e2e_screen)
    for i in "${!rows[@]}"; do
        if [[ ${rows[i]} == *"$title"* && ${rows[i]} == *╒* ]]; then top=$i; fi
    done
    [ "$top" -ge 0 ] || e2e_fail "no box titled $title"
    row=${rows[top]}
    rest=${row%%╒*}
    left=${#rest}
    rest=${row%%╕*}
    want=$(width "$rest")
    for ((i = top + 1; i < ${#rows[@]}; i++)); do
        row=${rows[i]}
        rest=${row:left+1}
        if [ "${row:left:1}" = "╘" ]; then
            inner=${rest%%╛*}
        else
            inner=${rest%%│*}
        fi
        col=$((left + 1 + $(width "$inner")))
        [ "$col" = "$want" ] || e2e_fail "box \"$title\", row $i: right frame in column $col, not $want"
        [ "${row:left:1}" = "╘" ] && return 0
    done
    e2e_fail "box \"$title\" has no bottom border"
}

# ---- Japanese: not installed here, texts in UTF-8 through LC_CTYPE.
E2E_CWD="$run" e2e_run -u KORAM -u LC_ALL LANG=ja_JP.UTF-8 LC_CTYPE=C.UTF-8 -- "$TAVRINO_BIN"
e2e_wait_text 'このヘルプは "ja_JP" では用意されていません。英語で表示します。'
e2e_check 'e2e_has_text "Welcome to Tavrino"' "the English manual should open"
expect_closed_box "Welcome to Tavrino"
e2e_keys Enter
e2e_wait_row 6 " Tavrino Help "
e2e_keys F1
e2e_wait_text "メニューでのキー"
e2e_check 'e2e_has_text "大文字か数字            それを含む最初の項目"' "the key column should line up"
expect_closed_box "メニューでのキー"
e2e_keys Escape
e2e_wait_gone "メニューでのキー"
e2e_keys /
e2e_wait_text "すべての画面を検索"
expect_closed_box "すべての画面を検索"
e2e_type "zzqq"
e2e_keys Enter
e2e_wait_text '"zzqq" を含む画面はありません。'
expect_closed_box " ! "
e2e_keys Enter
e2e_wait_gone "を含む画面はありません"
e2e_keys Escape
e2e_wait_gone "すべての画面を検索"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored

# ---- German: no language file and no help file: English, and a notice.
E2E_CWD="$run" e2e_run -u KORAM -u LC_ALL LANG=de_DE.UTF-8 LC_CTYPE=C.UTF-8 -- "$TAVRINO_BIN"
e2e_wait_text 'This help is not available in "de_DE"; it is shown in English.'
e2e_check 'e2e_has_text "Welcome to Tavrino"' "the English manual should open"
e2e_keys Escape
e2e_expect_exit 0
e2e_expect_restored

# ---- LANGUAGE's list in order, and -L before everything.
E2E_CWD="$run" e2e_run -u KORAM -u LC_ALL LANGUAGE=de:ja LANG=el_GR.UTF-8 LC_CTYPE=C.UTF-8 \
    -- "$TAVRINO_BIN" -Vx
e2e_wait_text '使い方: tavrino'
e2e_expect_exit 1
E2E_CWD="$run" e2e_run -u KORAM -u LC_ALL LANG=ja_JP.UTF-8 LC_CTYPE=C.UTF-8 \
    -- "$TAVRINO_BIN" -L el -Vx
e2e_wait_text 'Χρήση: tavrino'
e2e_expect_exit 1
# The C locale is English, and its texts are ASCII.
E2E_CWD="$run" e2e_run -u KORAM -u LC_ALL LANGUAGE= LANG=C -- "$TAVRINO_BIN" -Vx
e2e_wait_text 'Usage: tavrino'
e2e_expect_exit 1
e2e_pass
