#!/usr/bin/env python3
"""A socket policy server on 127.0.0.1 for the policy loader's tests.

Usage: socket_policy_server.py MODE PORT_FILE

Binds a free port, writes its number to PORT_FILE, and answers each connection that sends the policy
request ("<policy-file-request/>" and a NUL) as MODE says: "grant" sends a policy letting every domain
reach ports 5000 to 5010 and a NUL; "silent" sends nothing and keeps the connection open; "big" sends
21,000 bytes of a policy document that never ends. "tls" serves two ports, written to PORT_FILE as
"PLAIN TLS": the plain one answers a policy granting nothing, the other, over TLS with a certificate for
"localhost" from the test authority trusted.crt that it makes beside PORT_FILE (with the HTTPS fixture
server's openssl steps), answers as "grant". A connection that sends anything else is closed. Stops by
itself after 30 seconds.
"""
import os
import socket
import ssl
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "net"))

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
        elif mode == "nothing":
            connection.sendall(b"<cross-domain-policy/>\0")
        elif mode == "big":
            connection.sendall(b"<cross-domain-policy>" + b" " * 20979)
        time.sleep(5)
    connection.close()


def serve(server, mode, context=None):
    while True:
        connection, _ = server.accept()
        if context is not None:
            try:
                connection = context.wrap_socket(connection, server_side=True)
            except (ssl.SSLError, OSError):
                connection.close()
                continue
        threading.Thread(target=answer, args=(connection, mode), daemon=True).start()


def listening():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    return server


def main():
    mode, port_file = sys.argv[1], sys.argv[2]
    threading.Timer(30, lambda: os._exit(0)).start()
    servers = [(listening(), "nothing" if mode == "tls" else mode, None)]
    if mode == "tls":
        from https_fixture_server import make_certificate
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*make_certificate(os.path.dirname(os.path.abspath(port_file)), "trusted"))
        servers.append((listening(), "grant", context))
    for server, answered, context in servers[1:]:
        threading.Thread(target=serve, args=(server, answered, context), daemon=True).start()
    temporary = port_file + ".part"
    with open(temporary, "w") as out:
        out.write(" ".join(str(server.getsockname()[1]) for server, _, _ in servers))
    os.replace(temporary, port_file)
    serve(servers[0][0], servers[0][1])


if __name__ == "__main__":
    main()
