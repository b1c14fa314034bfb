# Sourced by the test scripts. need TOOL PACKAGE: returns when TOOL is on
# PATH; otherwise the test is skipped (exit 77, which ctest reports as a
# skip) or, with RATMAT_REQUIRE_ALL=1, fails. skip WHAT: the same for any
# other missing thing.
need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  skip "$1 (Debian package $2)"
}
skip() {
  echo "SKIP: needs $1"
  if [ "${RATMAT_REQUIRE_ALL:-}" = 1 ]; then
    echo "RATMAT_REQUIRE_ALL=1: a missing tool fails the test"
    exit 1
  fi
  exit 77
}
