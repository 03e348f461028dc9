# Sourced by the pixel-test wrappers. run_in_render_modes TOP CALLBACK PLAYER ARGS... runs the player
# once in each of the cpu, direct and gpu render modes (each in place of the mode that follows --render
# in ARGS), writing its frames as pictures into TOP/MODE and its output into TOP/MODE/output, and after
# each run calls CALLBACK TOP/MODE MODE. "--render-modes M1,M2" in ARGS (not passed to the player)
# names the modes instead. It returns the status of the last run that failed, else 0.
run_in_render_modes() {
    local top=$1 callback=$2 player=$3
    shift 3
    local status=0 mode work argument previous= arguments modes="cpu direct gpu" given=()
    for argument in "$@"; do
        if [ "$previous" = --render-modes ]; then
            modes=${argument//,/ }
        elif [ "$argument" != --render-modes ]; then
            given+=("$argument")
        fi
        previous=$argument
    done
    for mode in $modes; do
        work=$top/$mode
        mkdir "$work"
        arguments=()
        previous=
        for argument in "${given[@]}"; do
            [ "$previous" = --render ] && argument=$mode
            arguments+=("$argument")
            previous=$argument
        done
        "$player" --png "$work" "${arguments[@]}" > "$work/output" 2>&1 || status=$?
        "$callback" "$work" "$mode"
    done
    return $status
}
