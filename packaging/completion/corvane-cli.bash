# SPDX-License-Identifier: Apache-2.0
# bash completion for corvane-cli: commands and options as the program's own
# help lists them, the deviceNumbers of the attached cameras for --device,
# and files for image arguments.

# The options that `corvane-cli [COMMAND] --help` lists.
_corvane_cli_options() {
  "${words[0]}" "$@" --help 2>/dev/null | sed -n 's/^  \(-[^ ]*\).*/\1/p' | tr ',' '\n' |
    sed -n 's/^\(--\{0,1\}[A-Za-z][A-Za-z-]*\).*/\1/p'
}

_corvane_cli_commands() {
  "${words[0]}" --help 2>/dev/null | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'
}

# The options typed so far that choose the cameras (--simulate...), so that
# --device offers the cameras that this command line would see.
_corvane_cli_bus_options() {
  local word
  for word in "${words[@]:1:cword-1}"; do
    case "$word" in
      --simulate | --simulate=* | --virtual-time) printf '%s\n' "$word" ;;
    esac
  done
}

_corvane_cli_device_numbers() {
  local bus_options
  mapfile -t bus_options < <(_corvane_cli_bus_options)
  "${words[0]}" "${bus_options[@]}" list --json 2>/dev/null |
    grep -o '"deviceNumber": *[0-9]*' | grep -o '[0-9]*$'
}

# The command among the words typed before the cursor, if any.
_corvane_cli_command() {
  local word command
  for word in "${words[@]:1:cword-1}"; do
    for command in "$@"; do
      [ "$word" = "$command" ] && printf '%s\n' "$word" && return
    done
  done
}

_corvane_cli() {
  local cur prev words cword
  _init_completion -n =: || return

  case "$prev" in
    --capture) _filedir && return ;;
    --length | --serve) return ;;
    --device)
      mapfile -t COMPREPLY < <(compgen -W "$(_corvane_cli_device_numbers)" -- "$cur")
      return
      ;;
    --family)
      mapfile -t COMPREPLY < <(compgen -W "0 1 2" -- "$cur")
      return
      ;;
    --outcome)
      mapfile -t COMPREPLY < <(compgen -W "verified failed skipped stopped current" -- "$cur")
      return
      ;;
  esac
  if [[ $cur == --simulate=* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "none" -- "${cur#--simulate=}")
    return
  fi

  local commands command
  mapfile -t commands < <(_corvane_cli_commands)
  command=$(_corvane_cli_command "${commands[@]}")
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_corvane_cli_options $command)" -- "$cur")
  elif [ -z "$command" ] || [ "$command" = help ]; then
    mapfile -t COMPREPLY < <(compgen -W "${commands[*]}" -- "$cur")
  elif [ "$command" = driver ]; then
    mapfile -t COMPREPLY < <(compgen -W "status install remove" -- "$cur")
  elif [ "$command" != list ]; then
    _filedir
  fi
}

complete -F _corvane_cli corvane-cli
