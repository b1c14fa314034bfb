#!/usr/bin/env bash
# make install and make uninstall.
#
#   install-tree.sh install BUILD_DIR PREFIX [RECORD_DIR]
#   install-tree.sh uninstall BUILD_DIR [RECORD_DIR]
#
# install first stages the install in a temporary folder to learn which files
# and folders it makes, notes the folders that do not exist yet under PREFIX
# (and PREFIX itself and its parents when missing), then installs. The record
# (RECORD_DIR, the build folder unless given) holds every installed file and
# every folder the installs created, across repeated installs. uninstall
# removes those files, then those folders, deepest first, where they are
# empty: folders that were there before, and anything else put in them, stay.
set -euo pipefail

action=${1:-}
build=${2:?usage: install-tree.sh install|uninstall BUILD_DIR [PREFIX] [RECORD_DIR]}
case $action in
  install) prefix=$(realpath -m -- "${3:?install needs a PREFIX}"); record=${4:-$build} ;;
  uninstall) record=${3:-$build} ;;
  *) echo "install-tree.sh: install or uninstall, not '$action'" >&2; exit 2 ;;
esac
files=$record/installed_files.txt
folders=$record/installed_folders.txt

if [ "$action" = uninstall ]; then
  [ -f "$files" ] || { echo "nothing installed from $build"; exit 1; }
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
under_prefix() { while IFS= read -r f; do echo "$prefix/${f#./}"; done; }
(cd "$stage$prefix" && find . -mindepth 1 ! -type d) | under_prefix >"$stage/files"
{
  dir=$prefix
  while [ ! -d "$dir" ]; do echo "$dir"; dir=$(dirname "$dir"); done
  (cd "$stage$prefix" && find . -mindepth 1 -type d) | under_prefix |
    while IFS= read -r d; do [ -d "$d" ] || echo "$d"; done
} >"$stage/folders"

cmake --install "$build" --prefix "$prefix"
mkdir -p "$record"
for list in files folders; do
  old=$record/installed_$list.txt new=$stage/$list
  [ -f "$old" ] && cat "$old" >>"$new"
  sort -u "$new" >"$old"
done
