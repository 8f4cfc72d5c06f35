# Sourced by ./run and ./test: installs the Debian packages Velmora needs, only those missing.
# Runs apt-get as root (or through sudo when not root).

VELMORA_PACKAGES=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-multimedia-dev
    # Qt Multimedia's GStreamer back end (in libqt6multimedia6) plays the introduction's MP3s:
    # decoding and parsing in -base and -good (mpg123, mpegaudioparse), output to a sound
    # server through -good (pulsesink) or to ALSA alone through gstreamer1.0-alsa.
    libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa
    libsqlite3-dev
    libhunspell-dev hunspell-en-us
    libbenchmark-dev
    fonts-liberation fonts-dejavu-core
    # The printed SOP's design faces Calibri and Comic Sans MS: metric-compatible stand-ins.
    fonts-crosextra-carlito fonts-comic-neue
    # E-mail from the print preview (xdg-email).
    xdg-utils
    # The tests read the PDFs the reports write (pdftotext, pdffonts, pdftoppm).
    poppler-utils
)

velmora_missing_packages() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]}"
}

velmora_install_packages() {
    local missing
    missing=$(velmora_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing missing Debian packages: $missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}
