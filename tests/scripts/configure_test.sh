#!/usr/bin/env bash
# Configuring without Dear ImGui's backend sources fails naming the missing
# files and the package they come with.
set -euo pipefail
src=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
if out=$(cmake -S "$src" -B "$build" -DIMGUI_BACKENDS_DIR="$build/nowhere" 2>&1); then
  echo "configured without the ImGui backends"
  exit 1
fi
for said in "$build/nowhere/imgui_impl_sdl.cpp" "$build/nowhere/imgui_impl_opengl3.cpp" "libimgui-dev" \
  "scripts/bootstrap"; do
  grep -qF -- "$said" <<<"$out" || { printf 'not said: %s\n--- cmake said:\n%s\n' "$said" "$out"; exit 1; }
done
