#!/usr/bin/env python3
"""A socket policy server on 127.0.0.1 for the policy loader's tests.

Usage: socket_policy_server.py MODE PORT_FILE

Binds a free port, writes its number to PORT_FILE, and answers each connection that sends the policy
request ("<policy-file-request/>" and a NUL) as MODE says: "grant" sends a policy letting every domain
reach ports 5000 to 5010 and a NUL; "silent" sends nothing and keeps the connection open; "big" sends
21,000 bytes of a policy document that never ends. A connection that sends anything else is closed.
Stops by itself after 30 seconds.
"""
import os
import socket
import sys
import threading
import time

GRANT = b'<cross-domain-policy><allow-access-from domain="*" to-ports="5000-5010"/></cross-domain-policy>\0'


def answer(connection, mode):
    request = b""
    while not request.endswith(b"\0") and len(request) < 64:
        piece = connection.recv(64)
        if not piece:
            break
        request += piece
    if request == b"<policy-file-request/>\0":
        if mode == "grant":
            connection.sendall(GRANT)
        elif mode == "big":
            connection.sendall(b"<cross-domain-policy>" + b" " * 20979)
        time.sleep(5)
    connection.close()


def main():
    mode, port_file = sys.argv[1], sys.argv[2]
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    threading.Timer(30, lambda: os._exit(0)).start()
    temporary = port_file + ".part"
    with open(temporary, "w") as out:
        out.write(str(server.getsockname()[1]))
    os.replace(temporary, port_file)
    while True:
        connection, _ = server.accept()
        threading.Thread(target=answer, args=(connection, mode), daemon=True).start()


if __name__ == "__main__":
    main()
