#!/usr/bin/env bash
# Completes a command line as bash does at a Tab after its last character, and prints the
# completions one a line: tests/packaging/complete_line.sh FILE|- LINE. FILE is the
# completion to source; - leaves it to bash-completion's own loader, as an interactive shell.
source /usr/share/bash-completion/bash_completion
# Outside an interactive Tab bash refuses to change the completion's options.
compopt() { :; }
file=$1
line=$2
read -ra raw <<<"$line"
[[ $line == *' ' || -z $line ]] && raw+=("")
# readline splits words at the breaks in COMP_WORDBREAKS; of those a command line here holds "=".
words=()
for word in "${raw[@]}"; do
  while [[ $word == *=* ]]; do
    words+=("${word%%=*}" "=")
    word=${word#*=}
  done
  words+=("$word")
done
if [[ $file == - ]]; then
  __load_completion "${words[0]}" || exit 1
else
  source "$file"
fi
COMP_WORDS=("${words[@]}")
COMP_CWORD=$((${#words[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
function=$(complete -p "${words[0]}" | sed -nE 's/.* -F ([^ ]+) .*/\1/p')
[[ -n $function ]] || exit 1
COMPREPLY=()
"$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
[[ ${#COMPREPLY[@]} -eq 0 ]] || printf '%s\n' "${COMPREPLY[@]}"
