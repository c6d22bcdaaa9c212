# Sourced by the scripts that install or write machine-wide: as root they do it themselves,
# else through sudo (the README offers both).
#   as_root COMMAND...   runs COMMAND as root
#   own_dir DIR          makes DIR (such as the cache under /var/cache) and leaves it
#                        writable by the caller, asking for root only when it must
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

own_dir() {
  mkdir -p "$1" 2>/dev/null || as_root mkdir -p "$1"
  [ -w "$1" ] || as_root chown "$(id -u):$(id -g)" "$1"
}
