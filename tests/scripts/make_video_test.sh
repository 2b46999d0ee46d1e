#!/usr/bin/env bash
# scripts/make_video as a user meets it: a folder without frames is refused,
# a machine without ffmpeg is told how to get it, and with ffmpeg (when the
# machine has it) the frames become a video.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expect() {  # TEXT OUTPUT
  grep -qF -- "$1" <<<"$2" || { printf 'not said: %s\n--- make_video said:\n%s\n' "$1" "$2"; exit 1; }
}

mkdir "$work/empty"
if out=$("$src/scripts/make_video" "$work/empty" 2>&1); then echo "a folder without frames made a video"; exit 1; fi
expect "has no frame_000001.png" "$out"

# Two frames of 16 x 16 pixels, as the game writes them.
mkdir "$work/frames"
python3 - "$work/frames" <<'PY'
import struct, sys, zlib
def png(path, rgb):
    raw = b"".join(b"\0" + bytes(rgb) * 16 for _ in range(16))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
png(sys.argv[1] + "/frame_000001.png", (30, 160, 40))
png(sys.argv[1] + "/frame_000002.png", (200, 60, 40))
PY
echo "frames_per_second 2" >"$work/frames/frames.txt"

# Without ffmpeg on the PATH: the tools the script needs, and nothing else.
mkdir "$work/bin"
for tool in bash sed ls wc; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
if out=$(PATH="$work/bin" "$work/bin/bash" "$src/scripts/make_video" "$work/frames" 2>&1); then
  echo "make_video succeeded without ffmpeg"
  exit 1
fi
expect "ffmpeg is not installed" "$out"
expect "apt-get install ffmpeg" "$out"

if command -v ffmpeg >/dev/null; then
  out=$("$src/scripts/make_video" "$work/frames" "$work/match.mp4" 2>&1)
  expect "2 frames at 2 a second" "$out"
  [[ -s "$work/match.mp4" ]] || { echo "no video written"; exit 1; }
fi
echo ok
