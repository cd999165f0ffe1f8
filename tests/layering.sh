#!/usr/bin/env bash
# Fails when a source file includes a header of a room it may not use, or when a folder of
# src/ is on no floor. Usage: layering.sh ROOT (checks ROOT/src)
#                             layering.sh --self-check (shows that an upward include fails)
set -euo pipefail

# The rooms above the engine, one floor a line from the bottom up. A room's files may include
# the engine, their own room and the rooms on the floors below; rooms sharing a floor do not
# include each other.
floors=(
    "services"
    "sdk"
    "analytics"
    "race"
    "frontend"
    "ads"
    "crosspromo"
    "gamedata"
    "looks autopilot"
    "menus racescreen"
    "scenes"
    "headless"
    "app"
)

# Arrows that run up, each one documented.
exceptions() {
    case "$1" in
        # Store links report through the analytics manager, itself built on the toolkit.
        sdk/utils) echo "analytics" ;;
    esac
}

# The engine's rooms sit below every floor; each names the engine rooms it may include.
engine_allowed() {  # sub-room -> engine rooms
    case "$1" in
        math) echo "math" ;;
        core) echo "math core" ;;
        ui) echo "math core files json render input ui" ;;
        # Cars are rigid bodies driven by the player's input.
        vehicle) echo "math core files json physics input render vehicle" ;;
        physics) echo "math core files json render physics" ;;
        *) echo "math core files json $1" ;;
    esac
}

# Runs the check on small trees: one where every room includes the floor below it, which must
# pass; then, one case a tree, a file including a header of its own floor or the floor above
# (or against a rule of the engine), which must fail naming that include.
self_check() {
    local tree out status=0 k a b
    tree="$(mktemp -d)"
    trap 'rm -rf "$tree"' RETURN
    put() {  # file, then the headers it includes
        local file="$tree/src/$1" inc
        shift
        mkdir -p "$(dirname "$file")"
        : >"$file"
        for inc in "$@"; do echo "#include \"$inc\"" >>"$file"; done
    }
    says() {  # the line the check must fail with on the tree as it stands
        local out
        if out="$("$0" "$tree" 2>&1)"; then
            echo "layering self-check: passes where it should say: $1"
            return 1
        elif ! grep -qF "$1" <<<"$out"; then
            echo "layering self-check: should say \"$1\", says: $out"
            return 1
        fi
    }
    put "engine/math/Vec.h"
    put "engine/core/World.h" "engine/math/Vec.h"
    for a in ${floors[0]}; do put "$a/Room.h" "engine/core/World.h"; done
    for ((k = 1; k < ${#floors[@]}; k++)); do
        for a in ${floors[k]}; do
            put "$a/Room.h" "engine/core/World.h"
            for b in ${floors[k - 1]}; do
                echo "#include \"$b/Room.h\"" >>"$tree/src/$a/Room.h"
            done
        done
    done
    put "sdk/utils/Links.cpp" "analytics/Room.h"
    if ! out="$("$0" "$tree" 2>&1)"; then
        echo "layering self-check: a sound tree fails:"
        echo "$out"
        return 1
    fi

    local cases=("sdk/objects/A.cpp analytics/B.h" "engine/core/A.h engine/render/B.h"
                 "engine/render/A.h race/B.h")
    for ((k = 0; k < ${#floors[@]}; k++)); do
        for a in ${floors[k]}; do
            for b in ${floors[k]} ${floors[k + 1]:-}; do
                [ "$a" != "$b" ] && cases+=("$a/A.cpp $b/B.h")
            done
        done
    done
    for c in "${cases[@]}"; do
        read -r file inc <<<"$c"
        rm -rf "$tree/src" && mkdir -p "$tree/src"
        put "$file" "$inc"
        says "layering: $file includes $inc" || status=1
    done
    rm -rf "$tree/src" && mkdir -p "$tree/src"
    put "newroom/A.h"
    says "layering: newroom is on no floor" || status=1
    [ $status = 0 ] && echo "layering self-check: ${#cases[@]} upward includes fail"
    return $status
}

if [ "${1:-}" = "--self-check" ]; then
    self_check
    exit
fi

src="${1:?usage: layering.sh ROOT | --self-check}/src"
declare -A floor_of
for k in "${!floors[@]}"; do
    for room in ${floors[k]}; do floor_of[$room]=$k; done
done

declare -A allowed_cache
allowed() {  # layer (a room, engine/X or sdk/utils) -> the path prefixes its files may include
    local layer="$1" room="${1%%/*}" list="" r
    if [ "$room" = engine ]; then
        for r in $(engine_allowed "${layer#engine/}"); do list+=" engine/$r"; done
    else
        list="engine $room $(exceptions "$layer")"
        for r in "${!floor_of[@]}"; do
            [ "${floor_of[$r]}" -lt "${floor_of[$room]}" ] && list+=" $r"
        done
    fi
    echo "$list"
}

status=0
for dir in "$src"/*; do
    room="$(basename "$dir")"
    if [ "$room" != engine ] && [ -z "${floor_of[$room]:-}" ]; then
        echo "layering: $room is on no floor"
        status=1
    fi
done

while IFS= read -r line; do
    file="${line%%:*}"
    [[ "${line#*:}" =~ \"([^\"]+)\" ]] && inc="${BASH_REMATCH[1]}"
    rel="${file#"$src"/}"
    top="${rel%%/*}"
    layer="$top"
    if [ "$top" = engine ]; then
        sub="${rel#engine/}"
        layer="engine/${sub%%/*}"
    elif [ "${rel#sdk/utils/}" != "$rel" ]; then
        layer="sdk/utils"
    fi
    [ "$top" != engine ] && [ -z "${floor_of[$top]:-}" ] && continue  # said above
    if [ -z "${allowed_cache[$layer]:-}" ]; then allowed_cache[$layer]="$(allowed "$layer")"; fi
    match=0
    for a in ${allowed_cache[$layer]}; do
        case "$inc" in "$a"/*) match=1 && break ;; esac
    done
    if [ $match = 0 ]; then
        echo "layering: $rel includes $inc"
        status=1
    fi
done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" \
    --include='*.h' --include='*.cpp' || true)
exit $status
