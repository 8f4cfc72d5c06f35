# Sourced by the tools/screenshot-*.sh scripts: renders windows to docs/screenshots (or another
# folder) under a virtual X server with one of the renderers, over a copy of the shipped
# database.
#     velmora_render_shots <build folder> <renderer target> <renderer path below the build>
#                          [<output folder>]
# Installs xvfb (xvfb-run) with apt-get when it is missing.
velmora_render_shots() {
    build=$1
    target=$2
    renderer=$3
    root=$(cd "$(dirname "$0")/.." && pwd)
    output=${4:-$root/docs/screenshots}
    if ! command -v xvfb-run >/dev/null 2>&1; then
        sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            xvfb xauth
    fi
    cmake --build "$build" --target "$target" velmora -j4
    mkdir -p "$output"
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$build/$renderer" "$output" "$build/app"
}
