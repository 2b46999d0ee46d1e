#!/usr/bin/env bash
# scripts/bootstrap as a user without root or sudo, on a system that lacks a
# package and leaves documentation out: it installs nothing and says what to
# install, which files are missing and how to get them.
set -euo pipefail
src=$1
stub=$(mktemp -d)
trap 'rm -rf "$stub"' EXIT
cat >"$stub/dpkg-query" <<'STUB'
#!/bin/bash
[[ "${@: -1}" == libbullet-dev ]] && { printf 'deinstall ok config-files'; exit 0; }
printf 'install ok installed'
STUB
printf '#!/bin/bash\necho 1000\n' >"$stub/id"
chmod +x "$stub/dpkg-query" "$stub/id"
ln -s "$(command -v bash)" "$stub/bash"

# PATH holds the stubs alone: no sudo, no apt-get. The files are looked for
# under an empty folder.
if out=$(FOOTBALL_SYSROOT="$stub/root" PATH="$stub" "$stub/bash" "$src/scripts/bootstrap" 2>&1); then
  echo "bootstrap succeeded with a package missing and no way to install it"
  exit 1
fi
expect() {
  grep -qF -- "$1" <<<"$out" || { printf 'not said: %s\n--- bootstrap said:\n%s\n' "$1" "$out"; exit 1; }
}
expect "these Debian packages are not installed: libbullet-dev"
expect "the build needs /usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp (from libimgui-dev)"
expect "This user is not root and has no sudo"
expect "apt-get install --no-install-recommends libbullet-dev"
expect "apt-get install --reinstall libimgui-dev"
if grep -q "command not found" <<<"$out"; then
  printf 'a command was missing:\n%s\n' "$out"
  exit 1
fi
