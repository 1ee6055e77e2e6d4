# Sourced by the scripts that print one line a step. `quietly NAME COMMAND...` runs COMMAND with its output
# in $logs/${step_log_prefix}NAME.log; when it fails, prints that log and stops the script.
quietly() {
  local name=$1
  shift
  local log="$logs/${step_log_prefix:-}$name.log"
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "$(basename "$0"): $name failed; its output is above and in $log" >&2
    exit 1
  fi
}
