# SPDX-License-Identifier: Apache-2.0
# bash completion for corvane-cli: commands, options, the deviceNumbers of
# the attached cameras for --device, and files for image arguments.

# The global options typed so far that choose the cameras (--simulate...),
# so that --device offers the cameras that this command line would see.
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
  local word
  for word in "${words[@]:1:cword-1}"; do
    case "$word" in
      list | check | flash | verify | read | seal) printf '%s\n' "$word" && return ;;
    esac
  done
}

_corvane_cli() {
  local cur prev words cword
  _init_completion -n =: || return

  case "$prev" in
    --capture) _filedir && return ;;
    --device)
      mapfile -t COMPREPLY < <(compgen -W "$(_corvane_cli_device_numbers)" -- "$cur")
      return
      ;;
    --length) return ;;
    --family)
      mapfile -t COMPREPLY < <(compgen -W "0 1 2" -- "$cur")
      return
      ;;
  esac
  if [[ $cur == --simulate=* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "none" -- "${cur#--simulate=}")
    return
  fi

  local command options
  command=$(_corvane_cli_command)
  case "$command" in
    list) options="--json --help -h" ;;
    check) options="--json --help -h" ;;
    flash) options="--device --help -h" ;;
    verify) options="--device --help -h" ;;
    read) options="--length --device --help -h" ;;
    seal) options="--family --help -h" ;;
    *) options="--simulate --simulate= --virtual-time --trace --capture --help -h --version" ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace
  elif [ -z "$command" ]; then
    mapfile -t COMPREPLY < <(compgen -W "list check flash verify read seal" -- "$cur")
  elif [ "$command" != list ]; then
    _filedir
  fi
}

complete -F _corvane_cli corvane-cli
