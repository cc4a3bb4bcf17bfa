#!/usr/bin/env bash
# Fails for a picture of docs/screens/ that nothing makes: every PNG there is written by a
# `screenshot` line of one of its .script files (SIZE standing for any WxH, LANG for a language
# key) or is listed in pictures-from-tests.txt with a test that names it. A listed picture that
# is gone, or whose test no longer names it, fails too.
#   pictures_have_makers.sh REPOSITORY
set -euo pipefail
root="$1"
screens="$root/docs/screens"
patterns="$(sed -n 's|^screenshot docs/screens/||p' "$screens"/*.script |
    sed -e 's/\./\\./g' -e 's/SIZE/[0-9]+x[0-9]+/g' -e 's/LANG/[A-Z]+/g' -e 's/.*/^&$/')"
failed=0
for picture in "$screens"/*.png; do
    name="$(basename "$picture")"
    if grep -Eq -f <(printf '%s\n' "$patterns") <<< "$name"; then continue; fi
    if grep -q "^$name " "$screens/pictures-from-tests.txt"; then continue; fi
    echo "docs/screens/$name: no script or test makes it" >&2
    failed=1
done
while read -r name file test; do
    case "$name" in ''|'#'*) continue ;; esac
    [ -f "$screens/$name" ] || { echo "pictures-from-tests.txt: $name is not in docs/screens" >&2; failed=1; }
    stem="${name%.png}"
    stem="${stem%-1280x720}"
    stem="${stem%-720x1280}"
    if ! grep -q "$test" "$root/$file" || ! grep -q "\"$stem-" "$root/$file"; then
        echo "pictures-from-tests.txt: $file does not draw $name in $test" >&2
        failed=1
    fi
done < "$screens/pictures-from-tests.txt"
exit "$failed"
