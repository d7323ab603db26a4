#!/usr/bin/env bash
# The Debian package as cpack makes it from the build: the programs, the data,
# the desktop files, the AppStream file (valid) and the batch tool's manual
# page (rendered without warnings), and the libraries it needs as dependencies.
#
#   test_package.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail
cpack=$1 build=$2 source=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in dpkg-deb dpkg-shlibdeps appstreamcli man; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/out/dorlix5kz_*.deb)

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/DORLIX5KZ ./usr/bin/dorlix5kz-cli ./usr/bin/refitter \
            ./usr/share/dorlix5kz/TQ5000.DRLDX5KZ ./usr/share/dorlix5kz/examples/plant.DRLX5KProj \
            ./usr/share/applications/dorlix5kz.desktop ./usr/share/mime/packages/dorlix5kz.xml \
            ./usr/share/icons/hicolor/48x48/apps/dorlix5kz.png ./usr/share/icons/hicolor/scalable/apps/dorlix5kz.svg \
            ./usr/share/metainfo/com.torveld.dorlix5kz.metainfo.xml ./usr/share/man/man1/dorlix5kz-cli.1; do
  grep -qxF "$file" <<< "$contents" && echo "ok: $file" || fail "$file is not in the package"
done

depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6core6 libqt6widgets6 libqt6charts6 libsodium23 fonts-liberation xdg-utils; do
  grep -q "$dependency" <<< "$depends" && echo "ok: depends on $dependency" || fail "no dependency on $dependency: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/com.torveld.dorlix5kz.metainfo.xml" &&
  echo "ok: appstreamcli validate" || fail "appstreamcli validate"
page=$(MANWIDTH=80 man --warnings -l "$tmp/root/usr/share/man/man1/dorlix5kz-cli.1" 2> "$tmp/man.err")
[ ! -s "$tmp/man.err" ] && echo "ok: the manual page renders without warnings" || fail "man: $(cat "$tmp/man.err")"
grep -q "dorlix5kz-cli convert FILE OUT" <<< "$page" && echo "ok: the manual page has the synopsis" ||
  fail "the manual page lacks the synopsis"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all package checks passed"
