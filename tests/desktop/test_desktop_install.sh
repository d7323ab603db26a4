#!/usr/bin/env bash
# An install into a temporary prefix, as the desktop sees it: the entry is
# valid and starts the program with the file, the icon is there in every size,
# the catalog, its drawings and the examples are in the program's data folder, project files
# get their own type by name in any letter case and by their first lines, and
# the entry is the default application for that type; the program, the batch
# tool and the updater are installed.
#
#   test_desktop_install.sh CMAKE BUILD_DIR SOURCE_DIR DATADIR PROGRAM_DATA_DIR
set -euo pipefail
cmake=$1 build=$2 source=$3 datadir=$4 programdata=$5
type=application/x-dorlix5kz-project
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() { # expect WHAT ACTUAL WANTED
  if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: got '$2', want '$3'"; fi
}

for tool in desktop-file-validate update-mime-database update-desktop-database xdg-mime mimetype; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
share=$prefix/$datadir
for component in desktop data; do
  "$cmake" --install "$build" --prefix "$prefix" --component "$component" > "$tmp/install-$component.log" ||
    { cat "$tmp/install-$component.log"; exit 1; }
done

# The entry.
entry=$share/applications/dorlix5kz.desktop
desktop-file-validate "$entry" && echo "ok: desktop-file-validate" || fail "desktop-file-validate"
expect "Exec" "$(grep '^Exec=' "$entry")" "Exec=DORLIX5KZ %f"
expect "Icon" "$(grep '^Icon=' "$entry")" "Icon=dorlix5kz"
expect "MimeType" "$(grep '^MimeType=' "$entry")" "MimeType=$type;"

# The icon: the drawing itself, and each size the desktop asks for as a PNG
# of that size (width and height read from the PNG header).
cmp -s "$source/data/pictures/program-icon.svg" "$share/icons/hicolor/scalable/apps/dorlix5kz.svg" &&
  echo "ok: scalable icon" || fail "scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/dorlix5kz.png
  if [ -f "$png" ]; then
    expect "icon ${size} px" "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" "${size}x${size}"
  else
    fail "icon ${size} px missing"
  fi
done

# The program's data folder.
cmp -s "$source/data/TQ5000.DRLDX5KZ" "$prefix/$programdata/TQ5000.DRLDX5KZ" && echo "ok: drive catalog" ||
  fail "drive catalog"
for example in "$source"/data/examples/*.DRLX5KProj; do
  cmp -s "$example" "$prefix/$programdata/examples/$(basename "$example")" && echo "ok: $(basename "$example")" ||
    fail "example $(basename "$example")"
done
# Every drawing the catalog names (the last column of its drive lines) is
# installed beside it as a picture of 700 x 300 pixels.
for drawing in $(grep '^dst=TQ' "$source/data/TQ5000.DRLDX5KZ" | awk -F, '{print $NF}' | tr -d '\r' | sort -u); do
  png=$prefix/$programdata/$drawing
  if [ -f "$png" ]; then
    expect "drawing $drawing" "$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')" "700x300"
  else
    fail "drawing $drawing missing"
  fi
done

# A plain install refreshed the desktop's caches itself.
[ -f "$share/mime/mime.cache" ] && echo "ok: install made the MIME cache" || fail "install made no MIME cache"
[ -f "$share/applications/mimeinfo.cache" ] && echo "ok: install made the application cache" ||
  fail "install made no application cache"

# The tools note that the temporary share is not where the desktop looks; the
# checks below point the desktop there themselves.
update-mime-database "$share/mime" 2> "$tmp/update-mime.log" || { cat "$tmp/update-mime.log"; exit 1; }
update-desktop-database "$share/applications" 2> "$tmp/update-desktop.log" || { cat "$tmp/update-desktop.log"; exit 1; }
expect "application cache" "$(grep "^$type=" "$share/applications/mimeinfo.cache")" "$type=dorlix5kz.desktop;"

# The desktop's view: no desktop session, the user's own folders empty, the
# system's types (text/plain) and the temporary share only.
mkdir -p "$tmp/home" "$tmp/files"
desktop_env=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
  -u KDE_SESSION_VERSION HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config"
  XDG_CONFIG_DIRS="$tmp/home/config-dirs")
query_type() { # query_type DATA_DIRS FILE
  "${desktop_env[@]}" XDG_DATA_DIRS="$1" xdg-mime query filetype "$2"
}

example=$source/data/examples/plant.DRLX5KProj
cp "$example" "$tmp/files/plant.DRLX5KProj"
cp "$example" "$tmp/files/PLANT.DRLX5KPROJ"
cp "$example" "$tmp/files/plant.drlx5kproj"
cp "$example" "$tmp/files/plant project"
printf 'Notes on the plant visit\r\n' > "$tmp/files/notes.txt"
printf '[FILE INFO]\r\nFILE TYPE  : SOMETHING ELSE\r\n' > "$tmp/files/other settings"
while IFS='|' read -r file wanted; do
  expect "type of '$file'" "$(query_type "$share:/usr/share" "$tmp/files/$file")" "$wanted"
done <<CASES
plant.DRLX5KProj|$type
PLANT.DRLX5KPROJ|$type
plant.drlx5kproj|$type
plant project|$type
notes.txt|text/plain
other settings|text/plain
CASES
# Without the install the same file is plain text: the type above is ours. The
# baseline is the freedesktop.org database alone, so the program's package
# installed on this machine does not count as the install.
mkdir -p "$tmp/bare/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$tmp/bare/mime/packages/"
update-mime-database "$tmp/bare/mime" > /dev/null 2>&1
expect "type without the install" "$(query_type "$tmp/bare" "$tmp/files/plant.DRLX5KProj")" "text/plain"

expect "default application" \
  "$("${desktop_env[@]}" XDG_DATA_DIRS="$share:/usr/share" xdg-mime query default "$type")" "dorlix5kz.desktop"

# The programs: the interactive one, the batch tool and the updater.
"$cmake" --install "$build" --prefix "$prefix" --component program > "$tmp/install-program.log" ||
  { cat "$tmp/install-program.log"; exit 1; }
for program in DORLIX5KZ dorlix5kz-cli refitter; do
  [ -x "$prefix/bin/$program" ] && echo "ok: bin/$program installed" || fail "bin/$program is not installed"
done
expect "installed batch tool runs" "$("$prefix/bin/dorlix5kz-cli" --version | cut -d' ' -f1)" "dorlix5kz-cli"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all desktop checks passed"
