#!/usr/bin/env python3
"""Serves a folder over HTTPS on 127.0.0.1 for the secure URL loading tests.

Usage: https_fixture_server.py FOLDER PORT_FILE CERTIFICATE_FOLDER

Makes, with the openssl tool, a test authority ("trusted.crt") with a certificate for "localhost", and a
second authority nobody trusts with another certificate for "localhost". Two servers serve FOLDER's
files: the first with the trusted certificate, the second with the untrusted one. Their ports go to
PORT_FILE as "TRUSTED UNTRUSTED". Both answer the requests of http_fixture_server.py's handler (the
forms among them). Stops by itself after 60 seconds at most.
"""
import functools
import http.server
import os
import ssl
import subprocess
import sys
import threading

from http_fixture_server import QuietHandler


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# P-256 keys: made in a millisecond, where a 2048-bit RSA key takes a third of a second, and four
# are made for each server start.
KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"]


def make_certificate(folder, name):
    """An authority NAME.crt and a certificate NAME-server.crt for localhost signed by it."""
    base = os.path.join(folder, name)
    openssl("req", "-x509", *KEY, "-nodes", "-keyout", base + ".key", "-out", base + ".crt",
            "-days", "2", "-subj", "/CN=Test Authority " + name)
    openssl("req", *KEY, "-nodes", "-keyout", base + "-server.key", "-out", base + "-server.csr",
            "-subj", "/CN=localhost")
    with open(base + ".ext", "w") as ext:
        ext.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n")
    openssl("x509", "-req", "-in", base + "-server.csr", "-CA", base + ".crt", "-CAkey", base + ".key",
            "-CAcreateserial", "-days", "2", "-extfile", base + ".ext", "-out", base + "-server.crt")
    return base + "-server.crt", base + "-server.key"


def start_server(folder, certificate):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(*certificate)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Timer(60, server.shutdown).start()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    folder, port_file, certificates = sys.argv[1], sys.argv[2], sys.argv[3]
    servers = [start_server(folder, make_certificate(certificates, name)) for name in ("trusted", "untrusted")]
    temporary = port_file + ".part"
    with open(temporary, "w") as out:
        out.write(" ".join(str(server.server_address[1]) for server in servers))
    os.replace(temporary, port_file)
    threading.Event().wait(60)
    os._exit(0)


if __name__ == "__main__":
    main()
