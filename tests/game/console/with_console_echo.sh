#!/bin/sh
# Runs the player's command with the launch argument --console-echo.
exec "$@" -- --console-echo
