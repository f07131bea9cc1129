# bash completion for pyrald: its options, file and directory names, and the
# names an input of a sweep (--vary NAME=FROM:TO:N) or of a Monte Carlo run
# (--dist NAME=KIND(...)) can take. The lines between BEGIN and END are made
# from the program's table of options; a test holds them to it, and
# PYRALD_UPDATE_GOLDEN=1 rewrites them.

_pyrald() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  # The sweepable inputs; an array entry is completed up to its "(".
  local names="DEPTH PINIT TINIT HNET HBURN PERM PORO SOI SGI SWI APIGRV VISDO BOI BWI DEVARE WELLS QAIRIN WAR EVMAX HBZMAX PCTBOR RATDBT CAPCMP CAPWGT CAPWTR CAPSUR CAPWEL CAPPLT WKOPAT CWTRT CWDSP CCMPML CTECH WCAPMO STRTUP OILUNC WPP1 WPP2 WPP3 WPP4 DISCNT FINFL ROYRAT SEVRAT FITRAT ITCRAT DEPYRS SITRAT WPTRAT WPTPHO WPTEND STRTDT WPTBAS SECBAS SECRT0 SECDCL SECOIL( ESCOIL ESCOPC ESCDRV ESCTAN ESCINT ESCWKO PATNEW( OILPL( OILPM( OILPH( FOPCL( FOPCM( FOPCH( VOPCL( VOPCM( VOPCH( ELECL( ELECM( ELECH( TANPL( TANPM( TANPH( ITNPL( ITNPM( ITNPH("
  # BEGIN options, made from src/cli/option_table.cpp
  local options="--csv --svg --html --xlsx --force --quiet -q --check --explain --sweep --vary --monte-carlo --samples --seed --dist --correlate --jobs --shard --merge --timing --npv-rates --base --units --to-keywords --to-cards --help -h --version --"
  case $prev in
    --csv|--svg|--html|--sweep|--monte-carlo|--merge)
      COMPREPLY=($(compgen -d -- "$cur"))
      return ;;
    --vary|--dist)
      local upper=${cur^^} n
      COMPREPLY=()
      for n in $names; do
        [[ $n == "$upper"* ]] || continue
        [[ $n == *"(" ]] && COMPREPLY+=("$n") || COMPREPLY+=("$n=")
      done
      compopt -o nospace 2>/dev/null
      return ;;
    --jobs)
      COMPREPLY=($(compgen -W "1 2 4 8 $(nproc 2>/dev/null)" -- "$cur"))
      return ;;
    --samples|--seed|--shard|--base)
      COMPREPLY=()  # a number: nothing to offer
      return ;;
  esac
  # END options
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -o filenames -F _pyrald pyrald
