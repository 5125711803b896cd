# Sourced by the command-line timing scripts. Needs $runs (how many runs)
# and $work (a scratch folder).
#
#   best LABEL COMMAND...
# runs COMMAND $runs times and prints its best CPU time (user + system, from
# GNU time), best wall time (the shell's microsecond clock) and the highest
# peak resident memory; the best wall time is left in $lastwall, the highest
# peak in $peak and the median peak in $medianpeak.
best() {
    label=$1; shift
    bestcpu=; bestwall=; peak=; peaks=
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$EPOCHREALTIME
        /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
            cat "$work/stderr" >&2; exit 1; }
        wall=$(echo "$EPOCHREALTIME - $start" | bc)
        read -r user sys mem <"$work/time"
        cpu=$(echo "$user + $sys" | bc)
        if [ -z "$bestcpu" ] || [ "$(echo "$cpu < $bestcpu" | bc)" = 1 ]; then bestcpu=$cpu; fi
        if [ -z "$bestwall" ] || [ "$(echo "$wall < $bestwall" | bc)" = 1 ]; then bestwall=$wall; fi
        if [ -z "$peak" ] || [ "$mem" -gt "$peak" ]; then peak=$mem; fi
        peaks="$peaks$mem"$'\n'
        i=$((i + 1))
    done
    printf '%-34s cpu %6.2f s  wall %7.3f s  peak %6d KB\n' "$label" "$bestcpu" "$bestwall" "$peak"
    lastwall=$bestwall
    medianpeak=$(printf '%s' "$peaks" | sort -n | sed -n "$(((runs + 1) / 2))p")
}
