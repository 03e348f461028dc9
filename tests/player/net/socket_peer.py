#!/usr/bin/env python3
"""The far side of the socket tests: a loopback HTTP server whose requests drive TCP clients.

Usage: socket_peer.py PORT_FILE

Binds a free port on 127.0.0.1, writes its number to PORT_FILE and answers:
/connect?port=N&count=K   opens K connections to 127.0.0.1:N one after the other, keeps them and answers
                          the local port of each ("refused" for one that could not connect), space-separated
/await-close?index=I      waits up to 5 seconds until the I-th connection kept is closed by the far end
                          (end of stream or reset) and answers "closed", or "open"
Stops by itself after 60 seconds at most.
"""
import http.server
import socket
import sys
import threading
import urllib.parse

CONNECTIONS = []


def await_close(connection):
    connection.settimeout(5)
    try:
        while True:
            data = connection.recv(1024)
            if not data:
                return "closed"
    except ConnectionResetError:
        return "closed"
    except socket.timeout:
        return "open"


class PeerHandler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, text):
        body = text.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        if url.path == "/connect":
            ports = []
            for _ in range(int(query.get("count", "1"))):
                connection = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                try:
                    connection.connect(("127.0.0.1", int(query["port"])))
                    ports.append(str(connection.getsockname()[1]))
                except OSError:
                    ports.append("refused")
                CONNECTIONS.append(connection)
            self.answer(" ".join(ports))
        elif url.path == "/await-close":
            self.answer(await_close(CONNECTIONS[int(query["index"])]))
        else:
            self.send_error(404)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PeerHandler)
    with open(sys.argv[1], "w") as port_file:
        port_file.write(str(server.server_address[1]))
    threading.Timer(60, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
