#!/bin/sh
# How much of the word rules the speech fuzz target reaches from pointed text
# alone (the row-of-tokens path is left out: it hands the rules token names
# directly). Builds the target with clang's source coverage into a temporary
# folder, runs a fixed number of inputs from an empty corpus with a fixed
# seed, and prints the branch coverage of the rule functions.
#
#   tests/speech/fuzz/coverage.sh [DICT [RUNS [SEED]]]
#
# DICT defaults to speech.dict beside this script ("" for none), RUNS to
# 50000 (about what the 20-second test run gets through), SEED to 1.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../../src" && pwd)
dict=${1-$here/speech.dict}
runs=${2:-50000}
seed=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer -fprofile-instr-generate -fcoverage-mapping -DSPEECH_FUZZ_TEXT_ONLY \
  -I "$src" "$here/SpeechFuzz.cpp" "$src/platform/Utf8.cpp" "$src/speech/HavaraReader.cpp" \
  "$src/speech/HavaraWriter.cpp" "$src/speech/HavaraSounds.cpp" -o "$work/fuzzer"
mkdir "$work/corpus"
LLVM_PROFILE_FILE="$work/run.profraw" "$work/fuzzer" -seed="$seed" -runs="$runs" ${dict:+-dict="$dict"} \
  "$work/corpus" >"$work/run.log" 2>&1
llvm-profdata merge -o "$work/run.profdata" "$work/run.profraw"
llvm-cov report "$work/fuzzer" -instr-profile="$work/run.profdata" -show-functions "$src/speech/HavaraSounds.cpp" |
  awk '/divineName|soundedSheva|applyWordRules|wordFiles/ {
         match($1, /divineName|soundedSheva|applyWordRules|wordFiles/); name = substr($1, RSTART, RLENGTH)
         branches += $(NF-2); missed += $(NF-1)
         printf "%-15s %3d branches, %3d missed\n", name, $(NF-2), $(NF-1) }
       END { if (branches) printf "word rules: %d of %d branches reached (%.1f%%)\n", branches - missed, branches,
                                  100 * (branches - missed) / branches }'
