#!/usr/bin/env python3
"""Serves the files of a folder over HTTP on 127.0.0.1 for the URL loading tests.

Usage: http_fixture_server.py FOLDER PORT_FILE

Binds a free port, writes its number to PORT_FILE, and serves FOLDER's files; a missing file is a 404
with a short body. Redirects: /redirect/NAME sends to /NAME, /loop to itself, /to-file to a file: URL.
A POST is answered "ok" and kept: /last-post answers the last one received as "PATH CONTENT-TYPE
ACCEPT BODY", waiting up to 5 seconds for it. Stops by itself after 60 seconds at most.
"""
import functools
import http.server
import os
import sys
import threading


REDIRECTS = {"/loop": "/loop", "/to-file": "file:///etc/hostname"}
LAST_POST = {}
POST_RECEIVED = threading.Event()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, body):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        LAST_POST["text"] = " ".join(
            [self.path, self.headers.get("Content-Type", "-"), self.headers.get("Accept", "-"), body.decode("latin-1")])
        POST_RECEIVED.set()
        self.answer(b"ok")

    def do_GET(self):
        if self.path == "/last-post":
            POST_RECEIVED.wait(5)
            self.answer(LAST_POST.get("text", "none").encode("latin-1"))
            return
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
