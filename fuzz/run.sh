#!/usr/bin/env bash
# usage: run.sh PROGRAM ENTRY.cpp [SECONDS]
# Fuzzes from the entry's seeds: the files in ENTRY.seeds/, and those that ENTRY_seeds.py writes. ENTRY.options may
# hold further libFuzzer options.
set -euo pipefail
program=$1 entry=${2%.cpp} seconds=${3:-8}

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
if [[ -d $entry.seeds ]]; then cp "$entry.seeds"/* "$corpus"; fi
if [[ -f ${entry}_seeds.py ]]; then python3 -B "${entry}_seeds.py" "$corpus"; fi

options=()
if [[ -f $entry.options ]]; then read -ra options < "$entry.options"; fi

"$program" "$corpus" "${options[@]}" -seed=1 -max_total_time="$seconds" -timeout=25 -malloc_limit_mb=512 -close_fd_mask=1 \
    -verbosity=0 -print_final_stats=1 -artifact_prefix="$program-"
