#!/usr/bin/env python3
"""Serves the files of a folder over HTTP on 127.0.0.1 for the URL loading tests.

Usage: http_fixture_server.py FOLDER PORT_FILE

Binds a free port, writes its number to PORT_FILE, and serves FOLDER's files; a missing file is a 404
with a short body. Redirects: /redirect/NAME sends to /NAME, /elsewhere/NAME to /NAME on the host "localhost", /loop to itself, /to-file to a file: URL,
/to-refused-port to a port of 127.0.0.1 the URL rules refuse (the first of REFUSED_PORTS free, bound at
the first such request) where every GET is answered REFUSED_PORT_BODY; with none free it is a 404.
Requests: /echo answers, for any method, with the method, the path, the request's Content-Type and
X-Test fields and its body; /agent answers the request's User-Agent fields (joined by " | "); /ranged serves "0123456789" whole, or the bytes a
"Range: bytes=A-B" asks for (206), or nothing (304) when If-None-Match names its tag "v1"; /status/CODE/NAME redirects with that code to /NAME, for any method;
/named/NAME answers "named" whatever NAME is.
Paced bodies (/paced/NAME): the body comes in pieces with a pause of half a second between them, framed
as STREAMS says (sized, chunked, unsized, or sized but cut short).
A POST to any other path is answered "ok" and kept: /last-post answers the last one received as "PATH
CONTENT-TYPE ACCEPT BODY", waiting up to 5 seconds for it, and /last-post-agent its User-Agent fields
(joined by " | ", "-" without one). Gated files (/gated/NAME, any query): served
for any method when the request has the field "X-Test: yes", else a 403 (a NAME ending in ".xml" as a
policy file, "text/x-cross-domain-policy"); /last-gated answers the
last such request as "METHOD PATH CONTENT-TYPE X-TEST BODY". Forms (/form/CODE): a multipart/form-data
body is parsed with the standard library's email parser and answered with status CODE, a line with
the method, the type, the count of parts and the X-Test field, then one line per part: its field
name, file name, content type and bytes. Policy areas (/policy/NAME, /headers/NAME): crossdomain.xml
is a policy file served as "text/x-cross-domain-policy" that lets 127.0.0.1 read the area (/headers/
also lets it send X-Test); any other NAME is answered as /NAME would be. There is no master policy
file. Cookies: /cookies/set?FIELD&... answers with each URL-decoded FIELD as a Set-Cookie field,
/cookies/then/NAME?FIELD&... does so on a redirect to /NAME, /cookies/NAME answers the Cookie fields
the request carried ("-" without one). Logins: /basic/NAME answers as /NAME would when the request
carries the Basic login "user" with the password "right", else a 401 offering Basic authentication
in the realm "fixtures" (with a short body); /authorization answers the request's Authorization
field ("-" without one). Stops by itself after 60 seconds at most.
"""
import base64
import email.parser
import email.policy
import functools
import http.server
import os
import sys
import threading
import time
import urllib.parse


REDIRECTS = {"/loop": "/loop", "/to-file": "file:///etc/hostname"}
# Ports the URL rules refuse that need no privilege to bind.
REFUSED_PORTS = (2049, 4045, 6000)
REFUSED_PORT_BODY = b"answered on a refused port"
REFUSED_PORT_LOCK = threading.Lock()
REFUSED_PORT_BOUND = []  # the port bound (None: none free) once the first request asked for one
# name: (framing, pieces); a cut body declares the length of every piece and one more.
STREAMS = {
    "sized": ("sized", [b"first", b"-then"]),
    "chunked": ("chunked", [b"wiki", b"pedia", b"!"]),
    "unsized": ("unsized", [b"up to", b" the end"]),
    "cut": ("cut", [b"half", b"way"]),
}
PAUSE_SECONDS = 0.5
POLICY_AREAS = {
    "/policy/": b'<allow-access-from domain="127.0.0.1"/>',
    "/headers/": b'<allow-access-from domain="127.0.0.1"/>'
                 b'<allow-http-request-headers-from domain="127.0.0.1" headers="X-Test"/>',
}
LAST_POST = {}
LAST_GATED = {}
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

    def send_paced(self, framing, pieces):
        self.send_response(200)
        length = sum(len(piece) for piece in pieces)
        if framing == "sized":
            self.send_header("Content-Length", str(length))
        elif framing == "cut":
            self.send_header("Content-Length", str(length + 1))
        elif framing == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for index, piece in enumerate(pieces):
            if index > 0:
                time.sleep(PAUSE_SECONDS)
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece) if framing == "chunked" else piece)
            self.wfile.flush()
        if framing == "chunked":
            self.wfile.write(b"0\r\n\r\n")
        self.close_connection = True

    def answer_policy_area(self):
        """Answers an area's policy file; any other path of an area loses the area's prefix."""
        for area, rules in POLICY_AREAS.items():
            if not self.path.startswith(area):
                continue
            if self.path == area + "crossdomain.xml":
                body = b'<?xml version="1.0"?><cross-domain-policy>%s</cross-domain-policy>' % rules
                self.send_response(200)
                self.send_header("Content-Type", "text/x-cross-domain-policy")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return True
            self.path = self.path[len(area) - 1:]
        return False

    def answer_cookies(self):
        """/cookies/set?FIELD&FIELD... sets each (URL-decoded) field as a Set-Cookie; /cookies/then/NAME?...
        does so and redirects to /NAME; any other /cookies/ path answers the Cookie fields it was sent."""
        path, _, query = self.path.partition("?")
        fields = [urllib.parse.unquote(field) for field in query.split("&") if field]
        redirect = path.startswith("/cookies/then/")
        answer = b"" if redirect or path == "/cookies/set" else " | ".join(
            self.headers.get_all("Cookie", ["-"])).encode("latin-1")
        self.send_response(302 if redirect else 200)
        for field in fields:
            self.send_header("Set-Cookie", field)
        if redirect:
            self.send_header("Location", "/" + path[len("/cookies/then/"):])
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def answer_request(self):
        """Answers /echo, /status/CODE/NAME and the policy files; False for other paths."""
        if self.answer_policy_area():
            return True
        if self.path.startswith("/status/"):
            code, _, name = self.path[len("/status/"):].partition("/")
            self.send_response(int(code))
            self.send_header("Location", "/" + name)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return True
        if self.path == "/ranged":
            self.answer_ranged()
            return True
        if self.path.startswith("/named/"):
            self.answer(b"named")
            return True
        if self.path == "/agent":
            # An upload's body is read first, so that the connection closes cleanly.
            self.rfile.read(int(self.headers.get("Content-Length", "0")))
            answer = " | ".join(self.headers.get_all("User-Agent", ["-"])).encode("latin-1")
            self.send_response(200)
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)
            return True
        if self.path.startswith("/gated/"):
            self.answer_gated()
            return True
        if self.path.startswith("/form/"):
            self.answer_form(int(self.path[len("/form/"):]))
            return True
        if self.path.startswith("/cookies/"):
            self.answer_cookies()
            return True
        if self.path.startswith("/basic/"):
            if self.headers.get("Authorization") != "Basic " + base64.b64encode(b"user:right").decode("ascii"):
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="fixtures"')
                self.send_header("Content-Length", "11")
                self.end_headers()
                self.wfile.write(b"who are you")
                return True
            self.path = self.path[len("/basic"):]
            return False
        if self.path == "/authorization":
            self.answer(self.headers.get("Authorization", "-").encode("latin-1"))
            return True
        if self.path.split("?")[0] != "/echo":
            return False
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length > 0 else b""
        lines = [
            "%s %s" % (self.command, self.path),
            "type: %s" % self.headers.get("Content-Type", "-"),
            "x-test: %s" % self.headers.get("X-Test", "-"),
            "body: %s" % body.decode("latin-1"),
        ]
        answer = "\n".join(lines).encode("latin-1")
        self.send_response(200)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(answer)
        return True

    def answer_gated(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        LAST_GATED["text"] = " ".join([self.command, self.path, self.headers.get("Content-Type", "-"),
                                       self.headers.get("X-Test", "-"), body.decode("latin-1")])
        name = self.path[len("/gated/"):].split("?")[0]
        path = os.path.join(self.directory, os.path.basename(name))
        if self.headers.get("X-Test") != "yes" or not os.path.isfile(path):
            self.send_error(403)
            return
        with open(path, "rb") as source:
            content = source.read()
        self.send_response(200)
        if name.endswith(".xml"):
            self.send_header("Content-Type", "text/x-cross-domain-policy")
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        self.wfile.write(content)

    def answer_ranged(self):
        content = b"0123456789"
        asked = self.headers.get("Range", "")
        if self.headers.get("If-None-Match") == '"v1"':
            self.send_response(304)
            self.send_header("ETag", '"v1"')
            self.end_headers()
            return
        if asked.startswith("bytes="):
            first, _, last = asked[len("bytes="):].partition("-")
            part = content[int(first):int(last) + 1]
            self.send_response(206)
            self.send_header("Content-Range", "bytes %s-%s/%d" % (first, last, len(content)))
        else:
            part = content
            self.send_response(200)
        self.send_header("ETag", '"v1"')
        self.send_header("Content-Length", str(len(part)))
        self.end_headers()
        self.wfile.write(part)

    def answer_form(self, code):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        head = "Content-Type: %s\r\n\r\n" % self.headers.get("Content-Type", "-")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head.encode("latin-1") + body)
        lines = ["%s %s parts %d x-test: %s" % (self.command, message.get_content_type(), len(message.get_payload()),
                                                self.headers.get("X-Test", "-"))]
        for part in message.iter_parts():
            lines.append("%s %s %s %r" % (part.get_param("name", header="content-disposition"),
                                          part.get_filename(), part.get_content_type(),
                                          part.get_payload(decode=True)))
        # Nothing but a line end follows the closing delimiter.
        closing = b"--" + message.get_boundary().encode("latin-1") + b"--"
        lines.append("closed %s" % body.rstrip(b"\r\n").endswith(closing))
        answer = "\n".join(lines).encode("latin-1")
        self.send_response(code)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def do_POST(self):
        if self.answer_request():
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        LAST_POST["text"] = " ".join(
            [self.path, self.headers.get("Content-Type", "-"), self.headers.get("Accept", "-"), body.decode("latin-1")])
        LAST_POST["agent"] = " | ".join(self.headers.get_all("User-Agent", ["-"]))
        POST_RECEIVED.set()
        self.answer(b"ok")

    def do_PUT(self):
        if not self.answer_request():
            self.send_error(404)

    do_DELETE = do_PUT

    def do_GET(self):
        if self.answer_request():
            return
        if self.path == "/last-gated":
            self.answer(LAST_GATED.get("text", "none").encode("latin-1"))
            return
        if self.path in ("/last-post", "/last-post-agent"):
            POST_RECEIVED.wait(5)
            self.answer(LAST_POST.get("text" if self.path == "/last-post" else "agent", "none").encode("latin-1"))
            return
        if self.path.startswith("/paced/") and self.path[len("/paced/"):] in STREAMS:
            self.send_paced(*STREAMS[self.path[len("/paced/"):]])
            return
        target = REDIRECTS.get(self.path)
        if target is None and self.path == "/to-refused-port":
            port = refused_port_server()
            target = "http://127.0.0.1:%d/text.txt" % port if port else None
        if target is None and self.path.startswith("/redirect/"):
            target = self.path[len("/redirect"):]
        if target is None and self.path.startswith("/elsewhere/"):
            target = "http://localhost:%d%s" % (self.server.server_address[1], self.path[len("/elsewhere"):])
        if target is None:
            super().do_GET()
            return
        self.send_response(302)
        self.send_header("Location", target)
        self.send_header("Content-Length", "0")
        self.end_headers()


class RefusedPortHandler(QuietHandler):
    def do_GET(self):
        self.answer(REFUSED_PORT_BODY)


def refused_port_server():
    """The port of the server answering on a refused port, started on the first call; None when every
    one of REFUSED_PORTS is taken."""
    bound = REFUSED_PORT_BOUND
    with REFUSED_PORT_LOCK:
        if not bound:
            for port in REFUSED_PORTS:
                try:
                    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), RefusedPortHandler)
                except OSError:
                    continue
                threading.Thread(target=server.serve_forever, daemon=True).start()
                bound.append(port)
                break
            else:
                bound.append(None)
        return bound[0]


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
