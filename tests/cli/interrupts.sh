#!/bin/bash
# Interrupts at several points of large conversions: each run is signalled itself (SIGINT or
# SIGTERM) a while after its work began, must exit 130 or 143 (or 0 when it was done first), and
# must leave no staging folder, part, scratch or half-written file, the earlier document as it
# was (or the whole new one, when it was in place before the signal), and the user's own files
# beside the outputs.
#   interrupts.sh RPTLINK GENERATOR WORK
set -u
rptlink=$1 generator=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# A background job of a shell without job control ignores SIGINT; with it, it keeps it.
set -m
"$generator" item-report --items 8000 --seed 1 -o item.txt --item-list items.csv || exit 1
"$generator" project-report --layout contents --items 6000 --groups 60 --seed 1 -o project.txt || exit 1
own="leaf.rrr ruxleaf.rrr P000001.tmp"
problems=0

fail() { echo "FAIL: $*"; problems=$((problems + 1)); }

# check FOLDER: nothing of the run's own left, every page whole, the user's files there.
check() {
    local folder=$1
    local left
    left=$(find "$folder" \( -name '.rptlink*' -o -name '*.tmp' -o -name '*.rrr' \) ! -name leaf.rrr \
           ! -name ruxleaf.rrr ! -name P000001.tmp -print)
    [ -z "$left" ] || fail "$label: left behind: $left"
    for name in $own; do
        [ "$(cat "$folder/$name" 2>/dev/null)" = "own $name" ] || fail "$label: $folder/$name was changed"
    done
    find "$folder" -name '[IC][TP]0*.htm' -print0 | while IFS= read -r -d '' page; do
        tail -c 16 "$page" | grep -q '</html>' || echo "FAIL: $label: $page is not a whole page"
    done | grep FAIL && problems=$((problems + 1))
}

# wait_for_work FOLDER PID: until the run has made its first staging folder, or has ended.
wait_for_work() {
    for _ in $(seq 2000); do
        [ -n "$(find "$1" -maxdepth 2 -name '.rptlink*' -print -quit 2> /dev/null)" ] && break
        kill -0 "$2" 2> /dev/null || break
        sleep 0.005
    done
}

# interrupt LABEL SIGNAL DELAY ARGS...: the run in folder out-LABEL, with an earlier document.
interrupt() {
    label=$1 signal=$2 delay=$3
    shift 3
    rm -rf "out-$label" && mkdir -p "out-$label/pages"
    for name in $own; do printf 'own %s' "$name" > "out-$label/$name"; cp "out-$label/$name" "out-$label/pages/$name"; done
    echo "earlier document" > "out-$label/doc.htm"
    "$rptlink" "$@" 2> "err-$label" > /dev/null &
    local pid=$!
    # The delay counts from the start of the run's work (its first staging folder), not from the
    # start of the process, whose start-up takes longer on a loaded machine or under sanitizers.
    wait_for_work "out-$label" "$pid"
    sleep "$delay"
    kill "-$signal" "$pid" 2> /dev/null
    wait "$pid"
    local status=$?
    local expected=130
    [ "$signal" = TERM ] && expected=143
    if [ "$status" -eq 0 ]; then
        echo "note: $label was done before the signal"
    elif [ "$status" -ne "$expected" ]; then
        fail "$label: exit $status, expected $expected: $(cat "err-$label")"
    elif ! grep -q "^rptlink: \(interrupted\|terminated\)" "err-$label"; then
        fail "$label: no message: $(cat "err-$label")"
    else
        # A signal that comes after the document was moved into place finds it whole (a
        # navigation document ends in "</html>" and two line ends).
        [ "$(cat "out-$label/doc.htm")" = "earlier document" ] || tail -c 16 "out-$label/doc.htm" | grep -q '</html>' ||
            fail "$label: the earlier document was replaced by a part of a document"
    fi
    check "out-$label"
}

interrupt pages-early INT 0.2 item-pages item.txt -o out-pages-early/pages --items items.csv
interrupt pages-late INT 1.0 item-pages item.txt -o out-pages-late/pages --items items.csv
interrupt pages-term TERM 0.5 project-pages project.txt -o out-pages-term/pages
interrupt doc INT 0.02 item-doc item.txt -o out-doc/doc.htm --items items.csv
interrupt nav TERM 0.02 nav project.txt -o out-nav/doc.htm
interrupt convert-early INT 0.1 convert item.txt project.txt -o out-convert-early -j 2 --items items.csv
interrupt convert-late INT 1.0 convert item.txt project.txt -o out-convert-late -j 1 --items items.csv

# A run killed outright, with its conversion (SIGKILL to its process group) or alone (its
# conversion then ends with it, on Linux), leaves its staging folder; the next run into the folder
# removes it, saying so with -v.
for whom in group alone; do
    label=killed-$whom
    rm -rf out-killed && mkdir -p out-killed
    "$rptlink" item-doc item.txt -o out-killed/doc.htm --items items.csv > /dev/null 2>&1 &
    pid=$!
    wait_for_work out-killed "$pid"
    if [ "$whom" = group ]; then kill -KILL -- "-$pid" 2> /dev/null; else kill -KILL "$pid" 2> /dev/null; fi
    wait "$pid" 2> /dev/null
    left=$(find out-killed -maxdepth 1 -name '.rptlink.*.tmp' -print)
    # The conversion's process (named in its folder) gets its signal a moment later.
    for folder in $left; do
        child=${folder##*/.rptlink.}
        child=${child%%-*}
        for _ in $(seq 500); do
            kill -0 "$child" 2> /dev/null || break
            grep -q ') Z' "/proc/$child/stat" 2> /dev/null && break
            sleep 0.01
        done
        kill -0 "$child" 2> /dev/null && ! grep -q ') Z' "/proc/$child/stat" 2> /dev/null &&
            fail "$label: the conversion (process $child) runs on after its run was killed"
    done
    if [ -z "$left" ]; then
        echo "note: the killed run was done before the signal"
    else
        "$rptlink" item-doc item.txt -o out-killed/doc.htm --items items.csv -v > /dev/null 2> err-killed ||
            fail "$label: the next run failed: $(cat err-killed)"
        for folder in $left; do
            grep -q "^rptlink: removed '$folder', which a run that ended (process [0-9]*) left$" err-killed ||
                fail "$label: the next run did not say it removed $folder: $(cat err-killed)"
        done
        own="" check out-killed
    fi
done

[ "$problems" -eq 0 ] || { echo "$problems problems"; exit 1; }
echo "every interrupted run left its folder clean"
