#!/usr/bin/env bash
# Checks that every relative link of README.md and docs/*.md names a file or folder that
# exists: [text](target), ![picture](target) and [name]: target, resolved from the folder of
# the page that holds it. Links with a scheme (https:, mailto:) and links within the page
# (#part) are not followed; a #part after a file's name is dropped. Code (fenced blocks and
# `spans`) holds no links. Prints each broken link as page:line: target and exits non-zero
# when there is one. ROOT, the repository's root by default, is where the pages are looked for.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

pages=(README.md)
for page in docs/*.md; do
  [ -e "$page" ] && pages+=("$page")
done

failed=0
checked=0
for page in "${pages[@]}"; do
  folder=$(dirname "$page")
  # One "line<TAB>target" per link. The page is read whole, since a link's text may run over
  # a line break; fences and code spans become blanks of the same lines first.
  while IFS=$'\t' read -r line target; do
    case $target in
    '' | '#'* | *:*) continue ;;
    esac
    checked=$((checked + 1))
    file=${target%%#*}
    file=${file//%20/ }
    if [ ! -e "$folder/$file" ]; then
      echo "$page:$line: $target" >&2
      failed=1
    fi
  done < <(perl -0777 -ne '
    s{^(\s*)(```|~~~).*?^\s*\2[^\n]*$}{my $b = $&; $b =~ s/[^\n]//g; $b}gmse;
    s{(`+)(.+?)\1}{my $c = $&; $c =~ s/[^\n]/ /g; $c}gse;
    while (/!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^\s()<>]+)>?(?:\s+"[^"]*")?\s*\)/g) {
      my $at = substr($_, 0, $-[1]) =~ tr/\n//;
      print $at + 1, "\t$1\n";
    }
    while (/^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)/gm) {
      my $at = substr($_, 0, $-[1]) =~ tr/\n//;
      print $at + 1, "\t$1\n";
    }' "$page")
done
if [ "$failed" -ne 0 ]; then
  echo "check-links: the links above name no file" >&2
  exit 1
fi
echo "check-links: the $checked relative links of ${pages[*]} name files"
