#!/bin/bash
# Measures the start-up of Velmora: from process start to the main window drawn on the screen,
# with the shipped database and a named facility whose questionnaire is complete (so no start-up
# screen stands in between), beside a bare Qt Widgets window started the same way in the same
# run. Each program runs RUNS times (default 9) under one virtual X server, alternating; the
# script prints the median wall time of each, their ratio, and the peak resident memory.
#     tools/startup-time.sh [build folder]   (default build/release, built in Release mode)
# Needs xvfb (xvfb-run), GNU time and python3; installs the first two with apt-get when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
runs=${RUNS:-9}

need=()
command -v xvfb-run >/dev/null 2>&1 || need+=(xvfb xauth)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCHMARKS=OFF \
          >/dev/null
fi
cmake --build "$build" --target velmora velmora_bare_window velmora_catalogue_data -j4 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Data"
cp "$build/app/Data/Velmora.sqlite" "$work/Data/"
python3 - "$work/Data/Velmora.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("DELETE FROM Facility")
db.execute("INSERT INTO Facility (FacilityName, SystemFont, FontSize) "
           "VALUES ('Riverside Grill', 'Liberation Sans', 11)")
db.execute("UPDATE Questions SET Completed = 1, Response = 0")
db.commit()
PY

cat > "$work/measure.sh" <<'INNER'
#!/bin/bash
# Runs inside the X server: one line per start, "<program> <seconds> <peak KiB>".
set -euo pipefail
work=$1 runs=$2 velmora=$3 bare=$4
cd "$work"
export VELMORA_STARTUP_PROBE=1
for program in "$velmora" "$bare"; do "$program" >/dev/null 2>&1 || true; done   # warm caches
for ((i = 0; i < runs; i++)); do
    for program in "$velmora" "$bare"; do
        start=$(date +%s%N)
        /usr/bin/time -f "%M" -o "$work/peak" "$program" >/dev/null 2>&1
        end=$(date +%s%N)
        echo "$(basename "$program") $(( (end - start) / 1000 )) $(cat "$work/peak")"
    done
done
INNER
chmod +x "$work/measure.sh"

QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$work/measure.sh" "$work" "$runs" "$build/app/velmora" \
    "$build/tools/shell/velmora_bare_window" > "$work/results"

python3 - "$work/results" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
by = {}
for name, micros, kib in rows:
    by.setdefault(name, []).append((int(micros) / 1e6, int(kib)))
v = by["velmora"]; b = by["velmora_bare_window"]
mv = statistics.median(s for s, _ in v); mb = statistics.median(s for s, _ in b)
print(f"runs each:            {len(v)}")
def peak(runs):
    return max(k for _, k in runs) / 1024
print(f"velmora, median:      {mv * 1000:.0f} ms   (peak RSS {peak(v):.1f} MiB)")
print(f"bare window, median:  {mb * 1000:.0f} ms   (peak RSS {peak(b):.1f} MiB)")
print(f"ratio:                {mv / mb:.2f}x")
PY
