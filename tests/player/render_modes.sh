# Sourced by the pixel-test wrappers. run_in_render_modes TOP CALLBACK PLAYER ARGS... runs the player
# once in the cpu and once in the direct render mode (each in place of the mode that follows --render
# in ARGS), writing its frames as pictures into TOP/MODE and its output into TOP/MODE/output, and after
# each run calls CALLBACK TOP/MODE MODE. It returns the status of the last run that failed, else 0.
run_in_render_modes() {
    local top=$1 callback=$2 player=$3
    shift 3
    local status=0 mode work argument previous arguments
    for mode in cpu direct; do
        work=$top/$mode
        mkdir "$work"
        arguments=()
        previous=
        for argument in "$@"; do
            [ "$previous" = --render ] && argument=$mode
            arguments+=("$argument")
            previous=$argument
        done
        "$player" --png "$work" "${arguments[@]}" > "$work/output" 2>&1 || status=$?
        "$callback" "$work" "$mode"
    done
    return $status
}
