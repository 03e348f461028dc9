#!/bin/sh
# Runs the player's command once for each sign-in outcome and system version below, each run headed
# by its settings; ends with the first failing status.
status=0
for settings in "signed-out 14.0" "failing 14.0" "signed-out 4.0.2" "signed-out 4.1" "signed-out 10.3"; do
  sign_in=${settings% *}
  version=${settings#* }
  echo "== LUMIO_GAME_SIGN_IN=$sign_in LUMIO_DEVICE_SYSTEM_VERSION=$version"
  LUMIO_GAME_SIGN_IN=$sign_in LUMIO_DEVICE_SYSTEM_VERSION=$version "$@" 2>&1
  run=$?
  if [ "$status" -eq 0 ]; then status=$run; fi
done
exit $status
