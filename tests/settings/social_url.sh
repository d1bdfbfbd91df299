#!/bin/sh
# The maker's page setting: a fresh build folder gets the default, one that
# still caches the old default is moved on to the new one, and an address a
# user chose stays, also through a later configure.
# usage: social_url.sh CMAKE SOURCE_DIR
set -eu
cmake=$1
src=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
new=https://example.org/bombcube
old=https://www.instagram.com/
fail=0

configure() {  # folder [cache settings...]
    dir=$scratch/$1
    shift
    "$cmake" -S "$src" -B "$dir" -DBOMBCUBE_BENCH=OFF "$@" >"$scratch/log" 2>&1 || { cat "$scratch/log"; exit 1; }
}
expect() {  # folder address
    got=$(sed -n 's/^BOMBCUBE_SOCIAL_URL:STRING=//p' "$scratch/$1/CMakeCache.txt")
    compiled=$(sed -n 's/.*kSocialPageUrl = "\(.*\)";/\1/p' "$scratch/$1/generated/profile/settings.h")
    if [ "$got" != "$2" ] || [ "$compiled" != "$2" ]; then
        echo "$1: expected $2, cached '$got', compiled '$compiled'"
        fail=1
    fi
}

configure fresh
expect fresh "$new"
configure old "-DBOMBCUBE_SOCIAL_URL=$old"
expect old "$new"
configure old
expect old "$new"
configure chosen -DBOMBCUBE_SOCIAL_URL=https://maker.example/page
expect chosen https://maker.example/page
configure chosen
expect chosen https://maker.example/page
exit $fail
