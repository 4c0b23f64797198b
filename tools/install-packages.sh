#!/usr/bin/env bash
# Installs those of the packages in packages.txt that this machine lacks, and the ARM build's copy of the binding
# runtime, which Debian ships in a package that cannot sit beside the host's.
set -euo pipefail

usage="usage: install-packages.sh [-h]"
about="Installs those of the Debian packages in packages.txt that this machine lacks, through sudo unless run as root,
and unpacks the binding runtime for ARM into build/armhf-root. It takes no arguments."
case $#:${1-} in
    0:) ;;
    1:-h | 1:--help) printf '%s\n\n%s\n' "$usage" "$about" && exit 0 ;;
    *) printf '%s\ninstall-packages.sh: error: unrecognized arguments: %s\n' "$usage" "$*" >&2 && exit 2 ;;
esac

cd "$(dirname "$0")/.."

as_root=()
((EUID == 0)) || as_root=(sudo)

packages=$(grep -v '^#' packages.txt)
if grep -q ':armhf$' <<<"$packages" && ! dpkg --print-foreign-architectures | grep -qx armhf; then
    "${as_root[@]}" dpkg --add-architecture armhf
fi

# A bare name answers for each architecture it is known in: it is this machine's own, or one for all.
native=$(dpkg --print-architecture)
installed() {
    case $1 in
        *:*) dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed ;;
        *) dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$1" 2>/dev/null | grep -qE "^installed ($native|all)$" ;;
    esac
}
missing=()
for package in $packages; do
    installed "$package" || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# libtolua++5.1-dev is not multi-arch: its ARM static runtime is unpacked where the arm preset looks for it.
armhf_root=build/armhf-root
if [[ ! -f $armhf_root/usr/lib/libtolua++5.1.a ]]; then
    download=$(mktemp -d)
    chmod 755 "$download"
    (cd "$download" && apt-get download -qq libtolua++5.1-dev:armhf)
    mkdir -p "$armhf_root"
    dpkg-deb -x "$download"/libtolua*.deb "$armhf_root"
    rm -rf "$download"
fi
