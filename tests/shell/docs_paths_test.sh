#!/bin/bash
# The maintainer's pages name what is there: every path, make target, CMake
# target, test and label in their code (inline code, command blocks, links)
# exists in the tree or is declared by its build files.
#
# Paths in the source tree must exist (<placeholder> and * match anything).
# A path under build/<dir>/ must be something a CMake file declares there: a
# target's program in the folder of the CMake file that declares it (or the
# output folder it sets), or a folder the build makes. Targets, tests and
# labels are read from the CMake files, so nothing is configured or built.
#
# Usage: docs_paths_test.sh <source tree>
set -euo pipefail
set -f  # words from the pages are never file name patterns, but where asked

src=$1
cd "$src"
pages=(docs/architecture.md docs/testing.md CONTRIBUTING.md)
# Every other page in docs/ too, as it is added.
while IFS= read -r page; do
    case " ${pages[*]} " in *" $page "*) ;; *) pages+=("$page") ;; esac
done < <(find docs -maxdepth 1 -name '*.md' | sort)
failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}
for page in "${pages[@]}"; do [ -f "$page" ] || fail "$page is missing"; done
[ $failures = 0 ] || exit 1

# What the build files declare, one "kind<TAB>folder<TAB>name" a line.
mapfile -t cmake_files < <(find . -path ./build -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print |
    sed 's|^\./||' | sort)
declared=$(awk '
    function folder() { f = FILENAME; sub(/\/?[^\/]*$/, "", f); return f }
    {
        line = $0
        if (match(line, /(corvane_library|corvane_bench|add_executable|add_library|add_custom_target|ExternalProject_Add)\([A-Za-z0-9_]+/)) {
            n = substr(line, RSTART, RLENGTH); sub(/.*\(/, "", n); print "target\t" folder() "\t" n
        }
        if (match(line, /(corvane_test|corvane_xvfb_test)\([A-Za-z0-9_]+/)) {
            n = substr(line, RSTART, RLENGTH); sub(/.*\(/, "", n)
            print "target\t" folder() "\t" n; print "test\t\t" n
        }
        if (match(line, /add_test\(NAME [A-Za-z0-9_]+/)) {
            n = substr(line, RSTART, RLENGTH); sub(/.* /, "", n); print "test\t\t" n
        }
        if (match(line, /corvane_fuzz_target\([A-Za-z0-9_]+/)) {
            n = substr(line, RSTART, RLENGTH); sub(/.*\(/, "", n)
            print "fuzz\t\t" n; print "test\t\tfuzz_" n "_replay"; print "test\t\tfuzz_" n "_run"
            print "target\t" folder() "\tfuzz_" n "_replay"; print "target\t" folder() "\tfuzz_" n
        }
        # A stand-in library: corvane_standin_library(<target> <output name> <folder> ...)
        if (match(line, /corvane_standin_library\([A-Za-z0-9_]+ [A-Za-z0-9_]+ [A-Za-z0-9_\/-]+/)) {
            split(substr(line, RSTART + 24, RLENGTH - 24), w, " ")
            print "target\t\t" w[1]; print "target\tstandins/" w[3] "\tlib" w[2] ".so"
        }
        if (match(line, /set_target_properties\([A-Za-z0-9_]+ PROPERTIES RUNTIME_OUTPUT_DIRECTORY \$\{CORVANE_STANDINS_DIR\}/)) {
            n = substr(line, RSTART + 22); sub(/ .*/, "", n); print "target\tstandins\t" n
        }
        if (match(line, /function\([A-Za-z0-9_]+/)) {
            n = substr(line, RSTART, RLENGTH); sub(/.*\(/, "", n); print "function\t\t" n
        }
        while (match(line, /(FOLDER|TIER) [a-z0-9]+/)) {
            n = substr(line, RSTART, RLENGTH); sub(/.* /, "", n); print "label\t\t" n
            line = substr(line, RSTART + RLENGTH)
        }
        line = $0
        if (match(line, /LABELS "[^"]*"/)) {
            k = split(substr(line, RSTART + 8, RLENGTH - 9), w, ";")
            for (i = 1; i <= k; i++) if (w[i] !~ /\$/) print "label\t\t" w[i]
        }
        line = $0
        while (match(line, /\$\{CMAKE_BINARY_DIR\}\/[A-Za-z0-9_-]+/)) {
            n = substr(line, RSTART + 20, RLENGTH - 20); print "made\t\t" n
            line = substr(line, RSTART + RLENGTH)
        }
    }' "${cmake_files[@]}")
names() { awk -F'\t' -v k="$1" '$1 == k { print $3 }' <<<"$declared" | sort -u; }
tests=$(names test)
labels=$(names label)
fuzz_names=$(names fuzz)
made_folders=$(names made)
known_names=$( (names target; names function) | sort -u)
outputs=$(awk -F'\t' '$1 == "target" && $2 != "" { print $2 "/" $3 }' <<<"$declared" | sort -u)
output_folders=$(sed 's|/[^/]*$||' <<<"$outputs" | sort -u)
make_targets=$(sed -n 's/^\([A-Za-z][A-Za-z0-9_-]*\):\([^=]\|$\).*/\1/p' Makefile | sort -u)
has() { grep -qxF -- "$2" <<<"$1"; }

# A source path, with <placeholder> and * as wildcards.
check_source_path() {
    local where=$1 path=$2 pattern
    pattern=$(sed 's/<[^>]*>/*/g' <<<"${path%/}")
    # shellcheck disable=SC2206 # the pattern is expanded here on purpose
    (set +f; shopt -s nullglob; matches=($pattern); [ -e "${matches[0]:-}" ]) ||
        fail "$where: $path does not exist"
}

# A path under build/<dir>/: what the build files put there.
check_build_path() {
    local where=$1 path=$2 rest first second
    rest=${path#build/}
    case $rest in */*) rest=${rest#*/} ;; *) return ;; esac
    rest=${rest#fuzz-clang/}  # the clang sub-build has the tree's own folders
    [ -n "$rest" ] || return 0
    first=${rest%%/*}
    if [ "${path: -1}" = / ] || [[ $rest == *"<"* ]]; then
        rest=${rest%/}
        if has "$made_folders" "$first"; then
            second=${rest#"$first"}
            second=${second#/}
            second=${second%%/*}
            if [[ $first == fuzz-* && $first != fuzz-clang && -n $second && $second != "<"* ]]; then
                has "$fuzz_names" "$second" || fail "$where: $path names no fuzz target"
            fi
            return 0
        fi
        grep -qxE -- "$(sed 's/<[^>]*>/[^\/]+/g' <<<"$rest")(/.*)?" <<<"$output_folders" ||
            fail "$where: no build file puts anything in $path"
        return 0
    fi
    has "$outputs" "$rest" || fail "$where: no build file makes $path"
}

check_code() {
    local where=$1 text=$2 after="" word
    # Separators stay words of their own; quotes and brackets go.
    text=$(sed -e 's/&&/ ; /g' -e 's/[;&|]/ ; /g' -e "s/[\"'(),]/ /g" <<<"$text")
    for word in $text; do
        if [ "$word" = ";" ]; then after=""; continue; fi
        case $after in
        make)
            if [[ $word =~ ^[a-z][a-z0-9-]*$ ]]; then
                has "$make_targets" "$word" || fail "$where: make $word: no such make target"
                continue
            fi
            after="" ;;
        --target)
            if [[ $word != -* ]]; then
                has "$known_names" "$word" || fail "$where: --target $word: no such CMake target"
                continue
            fi
            after="" ;;
        -R)
            grep -qE -- "$word" <<<"$tests" || fail "$where: -R $word matches no test"
            after=""; continue ;;
        -L)
            grep -qE -- "$word" <<<"$labels" || fail "$where: -L $word matches no label"
            after=""; continue ;;
        esac
        case $word in make | --target | -R | -L) after=$word; continue ;; esac
        # An assignment's value may be a path.
        if [[ $word =~ ^[A-Za-z_][A-Za-z0-9_]*=(.*)$ ]]; then word=${BASH_REMATCH[1]}; fi
        word=${word#\$PWD/}
        word=${word#./}
        case $word in '' | -* | /* | '~'* | *'$'* | *://*) continue ;; esac
        if [[ $word == build/* || $word == build ]]; then
            check_build_path "$where" "$word"
        elif [[ $word =~ ^[A-Za-z0-9_.\<\>*-]+(/[A-Za-z0-9_.\<\>*-]*)+$ && ! $word =~ ^[0-9.]+/[0-9]+$ ]]; then
            check_source_path "$where" "$word"
        elif [[ $word =~ ^(\.[a-z-]+|[A-Za-z_-]+\.md|Makefile)$ ]]; then
            [ -e "$word" ] || fail "$where: $word does not exist"
        elif [[ $word =~ ^corvane_[a-z0-9_]+$ || $word =~ _bench$ ]]; then
            has "$known_names" "$word" || fail "$where: $word: no such CMake target"
        elif [[ $word =~ ^[a-z0-9_]+_test$ || $word =~ ^fuzz_[a-z0-9_]+_(replay|run)$ ]]; then
            has "$tests" "$word" || fail "$where: $word: no such test"
        fi
    done
}

for page in "${pages[@]}"; do
    lines=0
    while IFS=$'\t' read -r kind number text; do
        lines=$((lines + 1))
        case $kind in
        code) check_code "$page:$number" "$text" ;;
        link) check_source_path "$page:$number" "$(dirname "$page")/$text" ;;
        odd) fail "$page:$number: a code span runs past the end of its line" ;;
        esac
    done < <(awk '
        /^[ \t]*```/ { fence = !fence; next }
        fence { print "code\t" NR "\t" $0; next }
        {
            line = $0
            while (match(line, /\]\([^)]*\)/)) {
                target = substr(line, RSTART + 2, RLENGTH - 3)
                if (target !~ /^(https?:|mailto:|#)/) { sub(/#.*/, "", target); print "link\t" NR "\t" target }
                line = substr(line, RSTART + RLENGTH)
            }
            n = split($0, parts, "`")
            if (n > 0 && n % 2 == 0) print "odd\t" NR "\t"
            for (i = 2; i <= n; i += 2) print "code\t" NR "\t" parts[i]
        }' "$page")
    [ $lines -gt 0 ] || fail "$page names nothing to check"
done

[ $failures = 0 ] || exit 1
echo "${pages[*]}: every path, make target, CMake target, test and label named exists"
