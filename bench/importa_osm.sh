#!/usr/bin/env bash
# The import against `osmium tags-filter FILE railway=*` on the same synthetic
# extract, in one run: wall time of each (best of three), their ratio, and
# the import's peak memory. The extract (the 12 km test line among N other
# nodes) is generated first and removed after.
#
#   bench/importa_osm.sh BUILD_DIR [NODES]     (default 1000000; e.g. build/test)
set -euo pipefail
costruzione=${1:?"uso: bench/importa_osm.sh BUILD_DIR [NODES]"}
nodi=${2:-1000000}
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
"$costruzione/genera_estratto" "$lavoro/estratto.osm.pbf" "$nodi"
echo "extract: $nodi other nodes, $(du -k "$lavoro/estratto.osm.pbf" | cut -f1) KiB; load: $(cut -d' ' -f1-3 /proc/loadavg)"
migliore() {  # best wall time of three runs of the command, in seconds
  local b=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    b=$(echo "$t0 $t1 $b" | awk '{t = $2 - $1; if ($3 == "" || t < $3) print t; else print $3}')
  done
  echo "$b"
}
filtro=$(migliore osmium tags-filter "$lavoro/estratto.osm.pbf" 'railway=*' -o "$lavoro/f.osm.pbf" -O)
importa=$(migliore "$costruzione/compila_scenario" import "$lavoro/estratto.osm.pbf" --from Alfa \
  --to Gamma --dir "$lavoro/s" --force)
memoria=$(/usr/bin/time -f %M "$costruzione/compila_scenario" import "$lavoro/estratto.osm.pbf" \
  --from Alfa --to Gamma --dir "$lavoro/s" --force 2>&1 >/dev/null | tail -n 1)
echo "osmium tags-filter: ${filtro} s; import: ${importa} s; ratio $(echo "$importa $filtro" | awk '{printf "%.2f", $1 / $2}'); import peak memory ${memoria} KiB; load after: $(cut -d' ' -f1-3 /proc/loadavg)"
