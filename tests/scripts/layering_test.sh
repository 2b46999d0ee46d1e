#!/usr/bin/env bash
# The layers include only downwards: the engine (platform/) knows no game
# folder; the match's data and rules (every game folder but ui/) know nothing
# of how they are drawn; no game code reaches into the program (app/).
set -euo pipefail
cd "$1"
found=0
check() {  # folders, then the include prefixes they must not use
  local folders=$1 banned=$2 hits
  # shellcheck disable=SC2086
  if hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($banned)/" $folders --include='*.h' \
      --include='*.cpp'); then
    printf '%s may not include %s/:\n%s\n' "$folders" "$banned" "$hits"
    found=1
  fi
}
check "platform" "match|player|ball|control|skills|ai|duels|ui|game|app|python"
check "match player ball control skills ai duels" "ui|app"
check "ui game" "app"
exit $found
