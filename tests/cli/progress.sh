#!/bin/bash
# The progress line on a terminal (made with script(1)) of large conversions: each count it
# shows only grows, from one rewrite of the line to the next.
#   progress.sh RPTLINK GENERATOR WORK
set -u
rptlink=$1 generator=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
"$generator" item-report --items 15000 --seed 1 -o item.txt --item-list items.csv || exit 1
"$generator" project-report --layout contents --items 5000 --groups 50 --seed 1 -o project.txt || exit 1
problems=0

# progress LABEL COMMAND: the progress lines the command showed, one a line, in progress-LABEL.
progress() {
    local label=$1
    shift
    script -qec "$* > /dev/null" /dev/null > "terminal-$label" || { echo "FAIL: $label: $* failed"; problems=$((problems + 1)); }
    tr '\r' '\n' < "terminal-$label" | sed 's/\x1b\[K//g' | grep -a '^rptlink: ' | grep -av 'no item list' > "progress-$label"
    # A message said while the progress line shows stands on a line of its own.
    if tr '\r' '\n' < "terminal-$label" | sed 's/\x1b\[K//g' | grep -aq 'rptlink: .*rptlink: '; then
        echo "FAIL: $label: a message was written onto the progress line"
        problems=$((problems + 1))
    fi
    echo "$label: $(wc -l < "progress-$label") progress lines, the last: $(tail -n 1 "progress-$label")"
}

# rising LABEL PATTERN: the number that PATTERN (a sed expression printing it) finds in each
# progress line never drops.
rising() {
    local label=$1 pattern=$2 last=0 number
    while read -r number; do
        if [ "$number" -lt "$last" ]; then
            echo "FAIL: $label: the count went from $last to $number"
            problems=$((problems + 1))
            return
        fi
        last=$number
    done < <(sed -n "$pattern" "progress-$label")
    [ "$last" -gt 0 ] || { echo "FAIL: $label: no count shown"; problems=$((problems + 1)); }
}

progress pages "$rptlink" item-pages item.txt -o pages --items items.csv
rising pages 's/.*: \([0-9]*\) pages written.*/\1/p'
rising pages 's/.*, \([0-9]*\) moved into place/\1/p'
# Without --items the note of where the items came from comes while the progress line shows.
progress own-items "$rptlink" item-pages item.txt -o own-pages
rising own-items 's/.*: \([0-9]*\) pages written.*/\1/p'
progress convert "$rptlink" convert item.txt project.txt -o out -j 2 --items items.csv
rising convert 's/.* converted, \([0-9]*\) pages$/\1/p'
rising convert 's/^rptlink: \([0-9]*\) of 2 reports converted.*/\1/p'

[ "$problems" -eq 0 ] && echo "every count only grew"
