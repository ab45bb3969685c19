# bash completion for quor, the command line of Quor Compressor.
# Installed as share/bash-completion/completions/quor; it can also be sourced on its own.

_quor_options() {
  local common="-h --help -V --version --code-page"
  case $1 in
    compress)
      echo "$common -t --type -o --output -p --jobs --level -1 -2 -3 -4 -5 -6 -7 -8 -9 --best --huffman --deflate" \
        "--max-chars --threshold --locale --folder --open --files-from --null -f --force -q --quiet -v --verbose" \
        "--json" ;;
    list) echo "$common -q --quiet --json" ;;
    verify) echo "$common -s --source -p --jobs -q --quiet -v --verbose --json" ;;
    extract) echo "$common -o --output -p --jobs -f --force -v --verbose" ;;
    help) echo "-h --help" ;;
  esac
}

_quor() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="compress list verify extract help"
  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -*) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done
  COMPREPLY=()
  if [[ -z $command ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$commands -h --help -V --version" -- "$cur")
    return
  fi

  # Values of the options that take one.
  case $prev in
    -t|--type) mapfile -t COMPREPLY < <(compgen -W "1.0 2.0 2.x" -- "$cur"); return ;;
    --deflate) mapfile -t COMPREPLY < <(compgen -W "zlib libdeflate" -- "$cur"); return ;;
    --code-page) mapfile -t COMPREPLY < <(compgen -W "1252 1251" -- "$cur"); return ;;
    --level) mapfile -t COMPREPLY < <(compgen -W "1 2 3 4 5 6 7 8 9 10 11 12" -- "$cur"); return ;;
    --locale) mapfile -t COMPREPLY < <(compgen -W "en ru" -- "$cur"); return ;;
    -p|--jobs|--max-chars|--threshold|--folder) return ;;
    -o|--output) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    --open|--files-from|-s|--source) mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_quor_options "$command")" -- "$cur")
  elif [[ $command == help ]]; then
    mapfile -t COMPREPLY < <(compgen -W "compress list verify extract" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

complete -o filenames -F _quor quor
