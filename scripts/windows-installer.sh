#!/usr/bin/env bash
# Cross-builds qivInstallX64.exe with mingw-w64, checks its PE header, imports
# and resources, and runs it under wine64 in a fresh network namespace.
#   scripts/windows-installer.sh [BUILD_DIR]     (default build-win)
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-win}
prefix=x86_64-w64-mingw32

fail() { echo "windows-installer: FAIL: $*" >&2; exit 1; }
ok() { echo "windows-installer: ok: $*"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qivinst-win.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Built with the toolchain's real Windows headers and libraries.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  >"$work/build.log" 2>&1 && cmake --build "$dir" -j 4 >>"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; fail "cross-build in $dir"; }
exe=$dir/installer/qivInstallX64.exe
res=$dir/installer/qivInstallX64.res
manifest=installer/qivInstallX64.exe.manifest
[ -f "$exe" ] || fail "$exe was not built"
ok "cross-built $exe"

# --- PE header and imports ---------------------------------------------------
headers=$work/objdump.txt
"$prefix-objdump" -p "$exe" >"$headers"
grep -q 'file format pei-x86-64' "$headers" || fail "not a PE image for x86-64"
grep -Eq '^Magic[[:space:]]+020b[[:space:]]+\(PE32\+\)' "$headers" || fail "not PE32+"
grep -Eq '^Subsystem[[:space:]]+00000003[[:space:]]+\(Windows CUI\)' "$headers" || fail "not a console program"
ok "PE32+ x86-64 console program"

# "DLL!function" for every import by name.
imports=$work/imports.txt
awk '/DLL Name:/ { dll = $3; next }
     dll != "" && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print dll "!" $3 }' "$headers" >"$imports"
for want in SETUPAPI.dll!SetupDiGetClassDevsA SETUPAPI.dll!SetupDiEnumDeviceInfo \
            SETUPAPI.dll!SetupDiGetDeviceRegistryPropertyA SETUPAPI.dll!SetupDiBuildDriverInfoList \
            SETUPAPI.dll!SetupDiDestroyDeviceInfoList newdev.dll!DiInstallDevice; do
  grep -qxF "$want" "$imports" || fail "missing import $want (have: $(tr '\n' ' ' <"$imports"))"
done
ok "imports the five SetupAPI calls from SETUPAPI.dll and DiInstallDevice from newdev.dll"

# --- resources ---------------------------------------------------------------
# Read by windres, as resource script text: each resource a line "NAME TYPE
# ..." and its bytes between BEGIN and END.
res_script() { "$prefix-windres" --input-format="$1" --output-format=rc -i "$2"; }
res_data() { sed -n '/^BEGIN$/,/^END$/p'; }

# The bytes of the manifest file alone as a resource, to compare with.
printf '1 24 "%s"\n' "$(basename "$manifest")" >"$work/manifest.rc"
"$prefix-windres" --input-format=rc --output-format=res --include-dir "$(dirname "$manifest")" \
  -i "$work/manifest.rc" -o "$work/manifest.res" || fail "windres cannot compile $manifest alone"
res_script res "$work/manifest.res" | res_data >"$work/manifest.data"
[ -s "$work/manifest.data" ] || fail "windres shows no bytes for $manifest"

# Exactly one resource, the manifest 24/1, holding the manifest file's bytes.
check_res() {
  local format=$1 f=$2 what=$3 script ids
  script=$(res_script "$format" "$f") || fail "windres cannot read $what"
  ids=$(printf '%s\n' "$script" | awk '/^BEGIN$/ { print head } { split($0, w, " "); head = w[2] "/" w[1] }')
  [ "$(printf '%s\n' "$ids" | grep -c .)" = 1 ] || fail "$what holds other resources than the manifest: $(echo $ids)"
  [ "$ids" = "24/1" ] || fail "$what: the one resource is $ids, not the manifest 24/1"
  printf '%s\n' "$script" | res_data | cmp -s - "$work/manifest.data" || fail "$what: manifest bytes differ from $manifest"
}

check_res res "$res" "$res"
# What the linked program carries, read out of the exe, so nothing the
# toolchain added goes unseen.
check_res coff "$exe" "$exe"
[ "$(grep -c 'Entry: ID:' "$headers")" = 3 ] || fail "the exe's resource directory has more than one entry"
ok "exactly one resource, the manifest 24/1, in the .res and in the exe"

grep -q '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' "$manifest" || fail "manifest: not asInvoker without uiAccess"
grep -q '<dpiAware[^>]*>true</dpiAware>' "$manifest" || fail "manifest: not DPI-aware"
! grep -Eq 'dependentAssembly|dependency|supportedOS|compatibility' "$manifest" || fail "manifest: names a dependent assembly or supported OS list"
ok "manifest: asInvoker, uiAccess false, dpiAware true, no dependency, no OS list"

# --- run under wine64 --------------------------------------------------------
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver64 || command -v wineserver || echo /usr/lib/wine/wineserver64)
[ -x "$wine64" ] || fail "wine64 not found"
netns=(unshare --net)
[ "$(id -u)" = 0 ] || netns=(unshare --map-root-user --net)
mkdir "$work/prefix"
# Wine's own first start (the prefix) and the program together: bounded.
WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  QIV_WINE64=$wine64 QIV_WINESERVER=$wineserver QIV_EXE=$exe QIV_OUT=$work/wine.out \
  "${netns[@]}" sh -c '
    ip link set lo up || exit 90
    unset DISPLAY WAYLAND_DISPLAY
    timeout 240 "$QIV_WINE64" "$QIV_EXE" </dev/null >"$QIV_OUT" 2>"$QIV_OUT.err"
    rc=$?
    "$QIV_WINESERVER" -k 2>/dev/null || true
    "$QIV_WINESERVER" -w 2>/dev/null || true
    exit $rc' || { rc=$?; cat "$work/wine.out.err" >&2 2>/dev/null || true; fail "wine64 run exited with $rc"; }
[ ! -s "$work/wine.out" ] || fail "wine64 run printed: $(od -c "$work/wine.out" | head -5)"
ok "runs under wine64: walks wine's devices, prints nothing, exits 0"
