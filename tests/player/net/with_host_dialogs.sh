#!/bin/sh
# with_host_dialogs.sh COMMAND... MOVIE: runs the command as with_http_server.sh does, with the headless
# host's dialogs answering: the save dialog saves into a fresh folder (its files are listed afterwards,
# each as "saved NAME: TEXT"), the open dialog chooses the files of another (notes.txt, 11 bytes, and
# report.txt, 6 bytes), and the logins file, closed to others, gives the login "user" "right"
# for the loopback server's address and port.
set -u
if [ "${1:-}" = "--inner" ]; then
  shift
  for last in "$@"; do :; done
  port=$(cat "$(dirname "$last")/$(basename "$last" .lmv).port")
  (umask 077 && printf 'http://127.0.0.1:%s user right\n' "$port" > "$LUMIO_LOGIN_CREDENTIALS")
  exec "$@"
fi
work=$(mktemp -d) || exit 2
mkdir "$work/saved" "$work/open"
printf 'a few notes' > "$work/open/notes.txt"
printf 'report' > "$work/open/report.txt"
LUMIO_SAVE_DIALOG_FOLDER=$work/saved
LUMIO_OPEN_DIALOG_FOLDER=$work/open
LUMIO_LOGIN_CREDENTIALS=$work/logins.txt
export LUMIO_SAVE_DIALOG_FOLDER LUMIO_OPEN_DIALOG_FOLDER LUMIO_LOGIN_CREDENTIALS
"$(dirname "$0")/with_http_server.sh" "$0" --inner "$@"
status=$?
for file in "$work/saved"/* "$work/saved"/.[!.]*; do
  if [ -e "$file" ]; then echo "saved $(basename "$file"): $(cat "$file")"; fi
done
rm -rf "$work"
exit "$status"
