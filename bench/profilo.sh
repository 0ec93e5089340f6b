#!/bin/sh
# Where the time goes in the two runs bench/confronto_cp.py times: the default
# run (headless) and `compile` of the built-in sources with the route length
# set to 1,000,000 m. Both run in one scratch folder, as there.
#
#   bench/profilo.sh [program] callgrind   instruction counts (repeatable under
#                                          any load) and the top functions
#   bench/profilo.sh [program] perf        perf stat of 50 runs each, then
#                                          perf record's top symbols, kernel too
#
# A program built with -g (e.g. -DCMAKE_CXX_FLAGS=-g on the release preset)
# names source lines too; the counts are those of the release program.
# perf: on a virtual machine without hardware counters (`perf stat -e
# instructions true` says "<not supported>") only software events count:
# task-clock, page faults, context switches, and cpu-clock sampling.
set -eu

programma=$(realpath "${1:-build/release/compila_scenario}")
modo=${2:-callgrind}
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
cd "$lavoro"
cp "$programma" ./compila_scenario
unset DISPLAY WAYLAND_DISPLAY
mkdir s1000 o1000
./compila_scenario >/dev/null 2>&1
./compila_scenario export s1000 >/dev/null
sed -i 's/lunghezza percorso,    96000/lunghezza percorso,    1000000/' s1000/Brossalenta_Morla_linea.txt
grep -q 'lunghezza percorso,    1000000' s1000/Brossalenta_Morla_linea.txt
mille="./compila_scenario compile Brossalenta_Morla iR31457 --dir s1000 --output-dir o1000"
$mille >/dev/null 2>&1

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
case "$modo" in
  callgrind)
    for nome in predefinita mille; do
      if [ "$nome" = predefinita ]; then comando=./compila_scenario; else comando=$mille; fi
      valgrind --tool=callgrind --callgrind-out-file="$lavoro/cg.$nome" $comando >/dev/null 2>&1
      echo "== $nome: $comando"
      callgrind_annotate "$lavoro/cg.$nome" | grep -E 'PROGRAM TOTALS|^ *[0-9,]+ \(' | head -16
      echo "== $nome, inclusive"
      callgrind_annotate --inclusive=yes "$lavoro/cg.$nome" | grep -E '^ *[0-9,]+ \(' | head -16
    done
    ;;
  perf)
    mkdir copia6 copia3
    echo "== default run against cp of its six outputs"
    perf stat -r 50 -e task-clock,page-faults,context-switches ./compila_scenario 2>&1 >/dev/null |
      grep -Ev '^$|Attendere'
    perf stat -r 50 -e task-clock,page-faults,context-switches \
      cp Brossalenta_Morla_*.dat Brossalenta_Morla_*.sim Brossalenta_Morla_*_*.txt copia6/ 2>&1 |
      grep -v '^$'
    echo "== 1000 km compile against cp of its six outputs"
    perf stat -r 50 -e task-clock,page-faults,context-switches $mille 2>&1 >/dev/null |
      grep -v '^$'
    perf stat -r 50 -e task-clock,page-faults,context-switches cp o1000/* copia3/ 2>&1 |
      grep -v '^$'
    echo "== 1000 km compile, where the CPU goes (user and kernel)"
    perf record -q -e cpu-clock -F 20000 -g -o "$lavoro/perf.data" $mille >/dev/null 2>&1
    perf report -i "$lavoro/perf.data" --no-children --sort dso,sym --stdio -g none 2>/dev/null |
      grep -E '^ +[0-9.]+%' | head -20
    ;;
  *)
    echo "usage: bench/profilo.sh [program] [callgrind|perf]" >&2
    exit 64
    ;;
esac
