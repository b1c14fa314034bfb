#!/usr/bin/env bash
# make install then make uninstall leave a prefix as they found it: into a
# prefix with empty bin/ and share/man/man1/ of its own, into one that does
# not exist yet, and after installing twice. A file of the user's in a
# folder the install created keeps that folder. A second uninstall says that
# nothing is installed and succeeds. Under DESTDIR, make install and make
# uninstall work in DESTDIR and leave the same prefix outside it alone.
# usage: uninstall.sh INSTALL_TREE_SCRIPT BUILD_DIR SOURCE_DIR
set -euo pipefail
tool=$1 build=$2 source=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-uninstall.XXXXXX")
trap 'rm -rf "$work"' EXIT
snapshot() { (cd "$work" && find root | sort); }
failed=0
round() {  # round NAME INSTALLS: install INSTALLS times, uninstall, compare
  local name=$1 installs=$2 before after
  before=$(snapshot)
  for _ in $(seq "$installs"); do
    "$tool" install "$build" "$work/root/prefix" "$work/record" >"$work/install.log" 2>&1 ||
      { cat "$work/install.log"; exit 1; }
  done
  [ -x "$work/root/prefix/bin/flpsz" ] || { echo "$name: flpsz not installed"; exit 1; }
  "$tool" uninstall "$build" "$work/record" || { echo "$name: uninstall failed"; exit 1; }
  after=$(snapshot)
  if [ "$before" != "$after" ]; then
    echo "$name: the prefix differs after uninstall:"
    diff <(echo "$before") <(echo "$after") || true
    failed=1
  fi
}

mkdir -p "$work/root/prefix/bin" "$work/root/prefix/share/man/man1" "$work/root/prefix/share/doc/other"
touch "$work/root/prefix/share/doc/other/README"
round "pre-existing empty folders" 1
round "installed twice" 2
rm -rf "$work/root/prefix"
round "a new prefix" 1
[ ! -e "$work/root/prefix" ] || { echo "the prefix the install created is still there"; failed=1; }

# A file of the user's keeps its folder and the folders above it.
"$tool" install "$build" "$work/root/prefix" "$work/record" >/dev/null
echo mine >"$work/root/prefix/include/ratmat/mine.hpp"
"$tool" uninstall "$build" "$work/record"
left=$(cd "$work/root" && find prefix | sort | tr '\n' ' ')
[ "$left" = "prefix prefix/include prefix/include/ratmat prefix/include/ratmat/mine.hpp " ] ||
  { echo "after uninstall with a file of the user's: $left"; failed=1; }
again=$("$tool" uninstall "$build" "$work/record") || { echo "a second uninstall failed: $again"; failed=1; }
[ "$again" = "nothing installed from $build" ] ||
  { echo "a second uninstall said '$again', not that nothing is installed"; failed=1; }
rm -rf "$work/root/prefix"

# Through make, as a packager types it: the prefix itself is installed too,
# outside DESTDIR, and each uninstall removes its own install only.
make_in() { (cd "$source" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u CMAKE_FLAGS make --no-print-directory \
  BUILD="$build" JOBS=1 "$@"); }
prefix=$work/root/prefix dest=$work/stage
before=$(snapshot)
"$tool" install "$build" "$prefix" "$work/record" >/dev/null
make_in install PREFIX="$prefix" DESTDIR="$dest" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
[ -x "$dest$prefix/bin/flpsz" ] || { echo "make install DESTDIR=$dest: no $dest$prefix/bin/flpsz"; failed=1; }
make_in uninstall DESTDIR="$dest" >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; failed=1; }
[ ! -e "$dest" ] || { echo "make uninstall DESTDIR=$dest left: $(cd "$dest" && find . | head)"; failed=1; }
[ -x "$prefix/bin/flpsz" ] || { echo "make uninstall DESTDIR=$dest removed the install outside DESTDIR"; failed=1; }
again=$(make_in uninstall DESTDIR="$dest" 2>&1) || { echo "a second make uninstall DESTDIR failed: $again"; failed=1; }
grep -qF "nothing installed from $build in DESTDIR $dest" <<<"$again" ||
  { echo "a second make uninstall DESTDIR said: $again"; failed=1; }
"$tool" uninstall "$build" "$work/record"
[ "$before" = "$(snapshot)" ] || { echo "after both uninstalls the tree differs"; failed=1; }
[ "$failed" = 0 ] || exit 1
echo "install and uninstall left every prefix as it was, under DESTDIR too, and uninstall twice succeeds"
