#!/usr/bin/env bash
# make install and make uninstall.
#
#   install-tree.sh install BUILD_DIR PREFIX [RECORD_DIR]
#   install-tree.sh uninstall BUILD_DIR [RECORD_DIR]
#
# With DESTDIR set, both work under DESTDIR, as cmake --install does: the
# files go to DESTDIR/PREFIX, and uninstall with the same DESTDIR removes
# them there.
#
# install first stages the install in a temporary folder to learn which files
# and folders it makes, notes the folders that do not exist yet under PREFIX
# (and PREFIX itself and its parents when missing), then installs. The record
# (RECORD_DIR, the build folder unless given; one for each DESTDIR) holds
# every installed file and every folder the installs created, across
# repeated installs. uninstall removes those files, then those folders,
# deepest first, where they are empty: folders that were there before, and
# anything else put in them, stay. Once nothing is installed, uninstall says
# so and succeeds.
set -euo pipefail

action=${1:-}
build=${2:?usage: install-tree.sh install|uninstall BUILD_DIR [PREFIX] [RECORD_DIR]}
case $action in
  install) prefix=$(realpath -m -- "${3:?install needs a PREFIX}"); record=${4:-$build} ;;
  uninstall) record=${3:-$build} ;;
  *) echo "install-tree.sh: install or uninstall, not '$action'" >&2; exit 2 ;;
esac
destdir=
where=
if [ -n "${DESTDIR:-}" ]; then
  destdir=$(realpath -m -- "$DESTDIR")
  where=" in DESTDIR $destdir"
fi
# The record of installs without DESTDIR, or of those into this DESTDIR.
key=
[ -z "$destdir" ] || key=.destdir-$(printf '%s' "$destdir" | cksum | cut -d ' ' -f 1)
files=$record/installed_files$key.txt
folders=$record/installed_folders$key.txt

if [ "$action" = uninstall ]; then
  if [ ! -f "$files" ]; then
    echo "nothing installed from $build$where"
    exit 0
  fi
  xargs -r -d '\n' rm -f -- <"$files"
  if [ -f "$folders" ]; then
    sort -r "$folders" | while IFS= read -r dir; do
      rmdir -- "$dir" 2>/dev/null || true
    done
  fi
  rm -f "$files" "$folders"
  exit 0
fi

stage=$(mktemp -d "${TMPDIR:-/tmp}/ratmat-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
root=$destdir$prefix
under_root() { while IFS= read -r f; do echo "$root/${f#./}"; done; }
(cd "$stage$prefix" && find . -mindepth 1 ! -type d) | under_root >"$stage/files"
{
  dir=$root
  while [ ! -d "$dir" ]; do echo "$dir"; dir=$(dirname "$dir"); done
  (cd "$stage$prefix" && find . -mindepth 1 -type d) | under_root |
    while IFS= read -r d; do [ -d "$d" ] || echo "$d"; done
} >"$stage/folders"

DESTDIR=$destdir cmake --install "$build" --prefix "$prefix"
mkdir -p "$record"
for list in files folders; do
  old=$record/installed_$list$key.txt new=$stage/$list
  [ -f "$old" ] && cat "$old" >>"$new"
  sort -u "$new" >"$old"
done
