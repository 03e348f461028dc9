#!/bin/bash
# conventions_test.sh TOOL BUILD_DIR SOURCE_DIR VERSION
# The command-line conventions every tool keeps, as one table with a row per tool. Each row gives
# the tool's command, its "--opt=value" case and its unwritable-output case; the checks are alike
# for all:
#   --help           status 0, the usage (naming the tool) on standard output, nothing on standard error
#   --version        status 0, "TOOL VERSION" on standard output
#   --no-such-option status 2, the usage on standard error, nothing on standard output
#   --opt=value      the row's command succeeds (and its own check holds)
#   unwritable       the row's status and message, and the run writes nothing: it runs in an empty
#                    folder that stays empty, and leaves no file at the root (where an empty folder
#                    name would put it)
# A row without an "--opt=value" or output case says why. Exits 77 (skipped) when the tool is not built.
set -uo pipefail
tool=$1
build=$2
source=$3
version=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in" "$work/equals" "$work/run"
hello="$source/tests/tools/lsaotc/program/hello.ls"
main="$source/tests/tools/lsaotc/program/main.ls"
movie_source="$source/tests/tools/lsbuild/player/player_sample.ls"
name="conventions-$$-out"  # no such file may appear, here or at the root
failures=0

fail() {
  echo "FAIL $tool: $*"
  failures=$((failures + 1))
}

# run WHERE COMMAND...: runs in WHERE; sets status, out and err.
run() {
  local where=$1
  shift
  (cd "$where" && "$@" >"$work/out" 2>"$work/err")
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

lsc="$build/tools/lsc/lsc"
lmvc="$build/tools/lmvc/lmvc"
# The table. command: the tool; label: its name in usage and messages; equals: the "--opt=value"
# case (run in equals/) and equals_check, a shell test on its outcome; unwritable: the case writing
# to a missing folder, with unwritable_status and unwritable_message (a pattern of standard error).
equals=()
equals_check=true
unwritable=()
setup=true
label=$tool
case $tool in
  lsc)
    command=("$lsc")
    setup='"$lsc" -o "$work/in/hello.abc" "$hello"'
    equals=(--dump="$work/in/hello.abc")
    equals_check='[ -n "$out" ]'
    unwritable=(-o "missing/$name.abc" "$hello")
    unwritable_status=1 unwritable_message="cannot write the block" ;;
  lsaotc)
    command=("$build/tools/lsaotc/lsaotc")
    setup='"$lsc" -o "$work/in/hello.abc" "$hello"'
    equals=(--block="$work/in/hello.abc" --name=hello --out=hello.cpp)
    equals_check='[ -s "$work/equals/hello.cpp" ]'
    unwritable=(--block "$work/in/hello.abc" --name hello --out "missing/$name.cpp")
    unwritable_status=1 unwritable_message="missing/$name.cpp: cannot create a file in missing" ;;
  lmvc)
    command=("$lmvc")
    # --version followed by a number is still the movie's version.
    equals=(--size=100x80 --version=13 -o m.lmv "$movie_source")
    equals_check='"$lmvc" --dump="$work/equals/m.lmv" | grep -q "^FWS version 13 "'
    unwritable=(-o "missing/$name.lmv" "$movie_source")
    unwritable_status=1 unwritable_message="cannot write the movie" ;;
  lsrun)
    command=("$build/tools/lsrun/lsrun")
    # lsrun takes no option with a value and writes no file; without blocks it prints the usage.
    run "$work/run" "${command[@]}"
    [ "$status" = 2 ] && [[ "$err" == *usage:* ]] || fail "without arguments: status $status, standard error: $err" ;;
  zudpack)
    command=("$build/tools/zudpack/zudpack")
    # zudpack's options are words of the form name=value.
    equals=(x.zud 1 2 2 1 version=0)
    equals_check='[ -s "$work/equals/x.zud" ]'
    unwritable=("missing/$name.zud" 1 2 2 1)
    unwritable_status=1 unwritable_message="cannot create a file in missing" ;;
  assetgen)
    command=("$build/tools/assetgen/assetgen")
    setup='printf "{\"soundCollections\": [{\"name\": \"s\", \"sounds\": []}]}" > "$work/in/m.json"'
    equals=(--out=packs --list=made.list "$work/in/m.json")
    equals_check='[ "$(cat "$work/equals/made.list")" = "pondwick_sound_data/s.bso" ] && [ -f "$work/equals/packs/pondwick_sound_data/s.bso" ]'
    unwritable=(--out packs --list "missing/$name.list" "$work/in/m.json")
    unwritable_status=1 unwritable_message="cannot create a file in missing" ;;
  lsbuild)
    command=("$build/tools/lsbuild/lsbuild")
    equals=(--output=prog "$hello" "$main")
    equals_check='[ "$("$work/equals/prog" 2>&1)" = "$(cat "$source/tests/tools/lsaotc/program/main.out")" ]'
    unwritable=(-o "missing/$name" "$hello" "$main")
    unwritable_status=2 unwritable_message="cannot write missing/$name: no folder missing" ;;
  lumio | lumio_demo)
    if [ "$tool" = lumio ]; then
      command=("$build/shell/lumio")
      movie=("$work/in/m.lmv")
      # Without a movie lumio prints its usage.
      run "$work/run" "${command[@]}"
      [ "$status" = 2 ] && [[ "$err" == *"usage: lumio "* ]] || fail "without arguments: status $status, standard error: $err"
    else
      # A movie program plays its own movie and names itself by its file name.
      command=("$build/shell/lumio_demo")
      movie=()
    fi
    setup='"$lmvc" -o "$work/in/m.lmv" "$movie_source"'
    equals=(--headless --interpret --render=cpu --frames=2 --wav=out.wav "${movie[@]}")
    # The sound file is there, whole, and nothing else is.
    equals_check='[ "$(ls -A "$work/equals")" = out.wav ] && [ -s "$work/equals/out.wav" ]'
    unwritable=(--headless --interpret --render=cpu --frames 2 --wav "missing/$name.wav" "${movie[@]}")
    unwritable_status=2 unwritable_message="^$tool: cannot write missing/$name.wav" ;;
  lsgluegen | voreasm)
    # Build steps of ours: the shared conventions, no cases of their own here.
    command=("$build/tools/$tool/$tool") ;;
  *)
    echo "no row for $tool"
    exit 1 ;;
esac
if [ ! -x "${command[0]}" ]; then
  echo "${command[0]} is not built"
  exit 77
fi
eval "$setup" || { echo "the set-up failed: $setup"; exit 1; }

run "$work/run" "${command[@]}" --help
[ "$status" = 0 ] || fail "--help: status $status"
[[ "$out" == "usage: $label "* ]] || fail "--help: standard output is not the usage: $out"
[ -z "$err" ] || fail "--help: standard error: $err"

run "$work/run" "${command[@]}" --version
[ "$status" = 0 ] || fail "--version: status $status"
[ "$out" = "$label $version" ] || fail "--version: \"$out\", not \"$label $version\""

run "$work/run" "${command[@]}" --no-such-option
[ "$status" = 2 ] || fail "a wrong option: status $status"
[[ "$err" == *"usage: $label "* ]] || fail "a wrong option: standard error has no usage: $err"
[ -z "$out" ] || fail "a wrong option: standard output: $out"

if [ ${#equals[@]} -gt 0 ]; then
  run "$work/equals" "${command[@]}" "${equals[@]}"
  if [ "$status" != 0 ]; then
    fail "${equals[*]}: status $status: $err"
  elif ! eval "$equals_check"; then
    fail "${equals[*]}: the check failed: $equals_check (folder: $(ls -A "$work/equals"))"
  fi
fi

if [ ${#unwritable[@]} -gt 0 ]; then
  run "$work/run" "${command[@]}" "${unwritable[@]}"
  [ "$status" = "$unwritable_status" ] || fail "unwritable output: status $status, not $unwritable_status: $err"
  grep -q -- "$unwritable_message" "$work/err" || fail "unwritable output: no \"$unwritable_message\" in: $err"
  [ -z "$(ls -A "$work/run")" ] || fail "unwritable output: the run left $(ls -A "$work/run")"
  ! ls -d /"$name"* >/dev/null 2>&1 || fail "unwritable output: the run wrote $(ls -d /"$name"*)"
fi

[ "$failures" = 0 ] && echo "$tool: the conventions hold"
[ "$failures" = 0 ]
