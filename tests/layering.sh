#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use.
set -euo pipefail
src="$1/src"

allowed() {  # layer -> the layers its files may include (itself included)
    case "$1" in
        engine/math) echo "engine/math" ;;
        engine/core) echo "engine/math engine/core" ;;
        engine/ui) echo "engine/math engine/core engine/files engine/json engine/render engine/input engine/ui" ;;
        # Cars are rigid bodies driven by the player's input.
        engine/vehicle) echo "engine/math engine/core engine/files engine/json engine/physics engine/input engine/render engine/vehicle" ;;
        engine/physics) echo "engine/math engine/core engine/files engine/json engine/render engine/physics" ;;
        engine/*) echo "engine/math engine/core engine/files engine/json engine/$2" ;;
        services) echo "engine services" ;;
        # Store links report through the analytics manager, itself built on the toolkit.
        sdk/utils) echo "engine services sdk analytics" ;;
        sdk) echo "engine services sdk" ;;
        race|frontend|ads|crosspromo|analytics) echo "engine services sdk analytics ads race frontend crosspromo" ;;
        gamedata) echo "engine gamedata" ;;
        looks) echo "engine race gamedata looks" ;;
        autopilot) echo "engine race autopilot" ;;
        scenes) echo "engine services sdk race frontend ads crosspromo analytics gamedata looks scenes" ;;
        headless) echo "engine race gamedata autopilot scenes headless" ;;
        app) echo "engine services sdk race frontend ads crosspromo analytics gamedata looks autopilot scenes headless app" ;;
        *) echo "" ;;
    esac
}

status=0
while IFS= read -r file; do
    rel="${file#"$src"/}"
    top="${rel%%/*}"
    layer="$top"
    sub=""
    if [ "$top" = engine ]; then
        sub="$(echo "$rel" | cut -d/ -f2)"
        layer="engine/$sub"
    elif [ "${rel#sdk/utils/}" != "$rel" ]; then
        layer="sdk/utils"
    fi
    ok="$(allowed "$layer" "$sub")"
    while IFS= read -r inc; do
        [ -z "$inc" ] && continue
        match=0
        for a in $ok; do
            case "$inc" in "$a"/*) match=1 ;; esac
        done
        if [ $match = 0 ]; then
            echo "layering: $rel includes $inc"
            status=1
        fi
    done < <(grep -oE '^#include "[^"]+"' "$file" | sed -E 's/#include "(.*)"/\1/')
done < <(find "$src" -name '*.h' -o -name '*.cpp')
exit $status
