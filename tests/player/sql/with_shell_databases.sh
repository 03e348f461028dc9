#!/bin/sh
# with_shell_databases.sh COMMAND...: before the command, the sqlite3 shell makes shell.db in the home
# folder (a table of two rows, user_version 0); after it, the shell reads back the tables of every
# database the command left in the storage folder (at most three rows each, values as SQL literals),
# with their user_version.
set -u
sqlite3 "$HOME/shell.db" "CREATE TABLE place (name TEXT, depth REAL); INSERT INTO place VALUES ('reef', 12.5), ('cave', NULL);"
"$@"
status=$?
find "${XDG_DATA_HOME:-$HOME/.local/share}" -name '*.db' -type f | sort | while read -r file; do
  echo "shell: $(basename "$file") user_version $(sqlite3 "$file" 'PRAGMA user_version')"
  for table in $(sqlite3 "$file" "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"); do
    sqlite3 -cmd '.mode quote' "$file" "SELECT '  $table', * FROM \"$table\" LIMIT 3"
  done
done
exit $status
