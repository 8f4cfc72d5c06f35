# Sourced by the screenshot scripts: runs a renderer under a virtual X server, so that fonts and
# the skin are those a user sees. Installs xvfb (xvfb-run) with apt-get when missing.
#     velmora_run_shots <program> <arguments>...

velmora_run_shots() {
    if ! command -v xvfb-run >/dev/null 2>&1; then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
            xvfb xauth
    fi
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}
