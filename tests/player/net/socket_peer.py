#!/usr/bin/env python3
"""The far side of the socket tests: a loopback HTTP server whose requests drive TCP clients, and a
UDP echo on 127.0.0.1.

Usage: socket_peer.py PORT_FILE

Binds a free port on 127.0.0.1, writes its number to PORT_FILE and answers:
/connect?port=N&count=K   opens K connections to 127.0.0.1:N one after the other, keeps them and answers
                          the local port of each ("refused" for one that could not connect), space-separated
/await-close?index=I      waits up to 5 seconds until the I-th connection kept is closed by the far end
                          (end of stream or reset; one refused counts as closed) and answers "closed", or
                          "open"
/sleep?ms=N               answers "slept" after N milliseconds (a test's way to let real time pass)
/udp-port                 answers the port of the UDP echo, which sends every datagram back to its
                          sender; for the datagram "empty" it sends an empty datagram, then "after-empty"
Stops by itself after 60 seconds at most.
"""
import http.server
import socket
import sys
import threading
import time
import urllib.parse

CONNECTIONS = []


def udp_echo(echo):
    while True:
        data, sender = echo.recvfrom(65536)
        if data == b"empty":
            echo.sendto(b"", sender)
            data = b"after-empty"
        echo.sendto(data, sender)


def await_close(connection):
    connection.settimeout(5)
    try:
        while True:
            data = connection.recv(1024)
            if not data:
                return "closed"
    except socket.timeout:
        return "open"
    except OSError:
        # Reset, or refused at its connect (the listener had closed): not open either way.
        return "closed"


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
        elif url.path == "/sleep":
            time.sleep(int(query["ms"]) / 1000)
            self.answer("slept")
        elif url.path == "/udp-port":
            self.answer(str(self.server.udp_port))
        elif url.path == "/await-close":
            self.answer(await_close(CONNECTIONS[int(query["index"])]))
        else:
            self.send_error(404)


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), PeerHandler)
    echo = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    echo.bind(("127.0.0.1", 0))
    server.udp_port = echo.getsockname()[1]
    threading.Thread(target=udp_echo, args=(echo,), daemon=True).start()
    with open(sys.argv[1], "w") as port_file:
        port_file.write(str(server.server_address[1]))
    threading.Timer(60, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
