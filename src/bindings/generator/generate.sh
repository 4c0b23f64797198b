#!/usr/bin/env bash
# usage: generate.sh TOLUA PACKAGE.pkg OUT.cpp
set -euo pipefail
tolua=$1 package=$2 out=$3

rm -f "$out.raw"
"$tolua" -q -L "$(dirname "$0")/types.lua" -n "$(basename "$package" .pkg)" -o "$out.raw" "$package"

# The generator exits with 0 even when it has failed.
if ! grep -qs '^TOLUA_API int tolua_.*_open (lua_State\* tolua_S)$' "$out.raw"; then
    echo "$package: error: no bindings were generated" >&2
    exit 1
fi

# Without its time stamp the output is the same from build to build, which ccache needs.
# Its luaopen_ function goes too: that of base.pkg would take the place of the interpreter's own.
sed -e '/^\*\* Generated automatically/d' -e 's|^#include "tolua++.h"|#include "bindings/Conversions.h"|' \
    -e 's|tolua_pushusertype(tolua_S,(void\*)&self->\(\w*\),|Bindings::PushField(tolua_S,self,self->\1,|' \
    -e '/int luaopen_/,/};/d' "$out.raw" >"$out"
