#!/usr/bin/env python3
"""Serves the files of a folder over HTTP on 127.0.0.1 for the URL loading tests.

Usage: http_fixture_server.py FOLDER PORT_FILE

Binds a free port, writes its number to PORT_FILE, and serves FOLDER's files; a missing file is a 404
with a short body. Redirects: /redirect/NAME sends to /NAME, /loop to itself, /to-file to a file: URL.
Stops by itself after 60 seconds at most.
"""
import functools
import http.server
import os
import sys
import threading


REDIRECTS = {"/loop": "/loop", "/to-file": "file:///etc/hostname"}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        target = REDIRECTS.get(self.path)
        if target is None and self.path.startswith("/redirect/"):
            target = self.path[len("/redirect"):]
        if target is None:
            super().do_GET()
            return
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()


def main():
    folder, port_file = sys.argv[1], sys.argv[2]
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Timer(60, server.shutdown).start()
    temporary = port_file + ".part"
    with open(temporary, "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(temporary, port_file)
    server.serve_forever()
    os._exit(0)


if __name__ == "__main__":
    main()
