#!/bin/bash
# The README's command blocks as a new user runs them: each block on its own,
# in its written order, in a fresh clone. A command that runs a file under
# build/ must find it made by a `make` step before it in the same block.
#
# What a make step makes is read, not built: `make -n` gives its recipe, its
# cmake configure steps run for real (seconds, nothing compiled), and for
# its `cmake --build` steps `ninja -t commands` lists the commands that would
# make their targets, each naming its output after -o. So no second Release
# build is done here.
#
# Usage: readme_steps_test.sh <source tree>
set -euo pipefail

src=$1
# A source tree without its history (an unpacked archive) has no clone.
if ! git -c safe.directory='*' -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: $src is not a git work tree"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/clone
git -c safe.directory='*' clone -q --no-hardlinks "$src" "$clone"
# The work tree's edits to tracked files, so a change is tested before it is
# committed; a clean tree gives no patch.
patch=$work/edits.patch
git -c safe.directory='*' -C "$src" diff HEAD --binary >"$patch"
if [ -s "$patch" ]; then git -C "$clone" apply "$patch"; fi
cd "$clone"

# Every file a make target would make, one path a line (relative to the tree).
made_by() {
    local target=$1 line dir step
    make -n "$target" 2>/dev/null | while IFS= read -r line; do
        case $line in
        "cmake -S "*)
            eval "$line" >/dev/null
            ;;
        "cmake --build "*)
            read -r -a step <<<"$line"
            dir=${step[2]}
            local targets=() in_targets=0 word
            for word in "${step[@]:3}"; do
                case $word in
                --target) in_targets=1 ;;
                -*) in_targets=0 ;;
                *) [ $in_targets = 0 ] || targets+=("$word") ;;
                esac
            done
            ninja -C "$dir" -t commands "${targets[@]}" | sed -n "s|.* -o \([^ ]*\).*|$dir/\1|p"
            ;;
        esac
    done
}

failures=0
block=0
in_block=0
made=$work/made
# The block's make targets not yet read: read only once a path is checked,
# so a block that runs nothing from build/ configures nothing.
pending=()
while IFS= read -r text; do
    if [ $in_block = 0 ]; then
        case $text in '```sh'*) in_block=1; block=$((block + 1)); pending=(); : >"$made" ;; esac
        continue
    fi
    if [ "$text" = '```' ]; then in_block=0; continue; fi
    command=${text%%#*}
    command=${command%%&*}
    read -r -a words <<<"$command"
    # Leading variable assignments set the environment only.
    i=0
    while [ $i -lt ${#words[@]} ] && [[ ${words[$i]} == [A-Za-z_]*=* ]]; do i=$((i + 1)); done
    [ $i -lt ${#words[@]} ] || continue
    if [ "${words[$i]}" = make ]; then
        pending+=("${words[@]:$((i + 1))}")
        continue
    fi
    for word in "${words[@]:$i}"; do
        path=${word#./}
        case $path in build/*) ;; *) continue ;; esac
        for target in "${pending[@]}"; do made_by "$target" >>"$made"; done
        pending=()
        if ! grep -qxF "$path" "$made"; then
            echo "README block $block: \"$command\" runs $path, which no make step before it makes" >&2
            failures=$((failures + 1))
        fi
    done
done <README.md

[ $block -gt 0 ] || { echo "README.md has no sh block" >&2; exit 1; }
[ $failures = 0 ] || exit 1
echo "README: $block blocks, every build/ path made by an earlier step"
