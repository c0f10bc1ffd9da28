#!/bin/sh
# Installs the Debian packages Rovanta needs to build, run and test.
# Skips what is installed; runs apt-get update only when something is missing.
set -eu

PACKAGES="
g++ cmake make pkg-config git
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfreetype-dev libcairo2-dev
libcurl4-openssl-dev curl libtidy-dev libmxml-dev gettext
libosmium2-dev libprotozero-dev zlib1g-dev libbz2-dev osmium-tool gzip bzip2
ttf-bitstream-vera fonts-dejavu-core
libgtest-dev libgmock-dev libbenchmark-dev gpsbabel
clang libclang-rt-14-dev
xvfb xauth xfonts-base xdotool xclip libgl1-mesa-dri libx11-dev libxtst6
desktop-file-utils
python3
locales
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
