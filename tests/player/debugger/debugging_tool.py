#!/usr/bin/env python3
"""A remote debugging tool for the player's debugger tests, on 127.0.0.1.

debugging_tool.py --bundle DIR   makes DIR an application bundle launched for debugging, whose player
                                 listens on a free loopback port, and prints the port.
debugging_tool.py PORT SOURCE    connects to the player on PORT, stops it, sets the script time limit,
                                 stops the root timeline (the menu state shows it), breaks on the trace
                                 line of the movie's SOURCE, reads and changes the local "doubled" there
                                 (the change is told back), lets the
                                 movie go on, and ends the application once the trace of the third
                                 frame came.
                                 For the movie script_stuck.ls: sets a short script time limit and
                                 waits for the stuck-script report instead; for tag_after_code.ls,
                                 checks that the handshake names the movie's script, then breaks on
                                 its trace line and reads the local "tripled" there; for
                                 worker_isolate.ls, turns concurrent debugging on, talks to the
                                 worker's isolate when it joins, and hears it leave.
                                 Prints what it saw, one line a step.
Every wait is bounded: the tool gives up (and hangs up) after TIMEOUT seconds without a message; a
tool that fails before its session opens connects once and hangs up, so the player stops listening.
"""
import pathlib
import plistlib
import socket
import struct
import sys
import time

TIMEOUT = 20
APPLICATION_NAMESPACE = "http://ns.qorvane.com/nimbra/application/33.1"


def make_bundle(folder):
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    folder = pathlib.Path(folder)
    with open(folder / "Info.plist", "wb") as out:
        plistlib.dump({"DebugMode": True, "incomingDebugPort": port}, out)
    nimbra = folder / "META-INF" / "Nimbra"
    nimbra.mkdir(parents=True, exist_ok=True)
    (nimbra / "application.xml").write_text(
        f'<?xml version="1.0" encoding="utf-8"?>\n<application xmlns="{APPLICATION_NAMESPACE}">\n'
        "  <id>com.lumio.test.debugger</id>\n  <versionNumber>1.0.0</versionNumber>\n</application>\n")
    print(port)


def cstrings(body, count, offset=0):
    texts = []
    for _ in range(count):
        end = body.index(b"\0", offset)
        texts.append(body[offset:end].decode())
        offset = end + 1
    return texts, offset


def location_line(body, offset=0):
    return struct.unpack_from("<I", body, offset)[0] >> 16


class Session:
    """The tool's end: framed messages; the player's end-of-frame question (25) is answered at once
    (23), trace lines (5) are also kept, isolate prefixes (62) skipped: isolate is the one that sent
    the last message read."""

    # Whether a session was opened in this run.
    opened = False

    def __init__(self, connection):
        Session.opened = True
        self.connection = connection
        self.connection.settimeout(TIMEOUT)
        self.pending = b""
        self.traces = []
        self.isolate = None

    def send(self, number, body=b""):
        self.connection.sendall(struct.pack("<II", len(body), number) + body)

    def read(self):
        while True:
            while len(self.pending) < 8 or len(self.pending) < 8 + struct.unpack_from("<I", self.pending)[0]:
                chunk = self.connection.recv(65536)
                if not chunk:
                    return None, b""
                self.pending += chunk
            length, number = struct.unpack_from("<II", self.pending)
            body = self.pending[8:8 + length]
            self.pending = self.pending[8 + length:]
            if number == 62:
                self.isolate = struct.unpack_from("<I", body)[0]
            elif number == 25:
                self.send(23)
            else:
                if number == 5:
                    self.traces.append(cstrings(body, 1)[0][0])
                return number, body

    def until(self, wanted):
        """The messages up to and with the first numbered wanted; fails when the session ends first."""
        seen = []
        while True:
            number, body = self.read()
            if number is None:
                raise RuntimeError(f"the session ended before message {wanted}")
            seen.append((number, body))
            if number == wanted:
                return seen


def connect(port):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            connection = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
            # Each answer goes out at once, not held back for the player's acknowledgement.
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            return connection
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


def break_reason(session):
    """The reason of the stop, as the tool is told it (the first field of message 40)."""
    session.send(35)
    return struct.unpack_from("<H", session.until(40)[-1][1])[0]


def read_local(session, name):
    """A local of the top frame: its name, "type", its type code, "value" and its text."""
    session.send(25, struct.pack("<Q", 0) + name.encode() + b"\0" + struct.pack("<I", 0))
    reply = session.until(30)[-1][1]
    shown, offset = cstrings(reply, 1, 8)
    kind = struct.unpack_from("<H", reply, offset)[0]
    # Numbers and strings carry their text; other kinds are not expected here.
    value = cstrings(reply, 1, offset + 6)[0][0] if kind in (0, 2) else "-"
    return shown[0], "type", kind, "value", value


def debug(port, line):
    session = Session(connect(port))
    for number, body in session.until(15):
        if number == 26:
            print("version", struct.unpack_from("<I", body)[0], "id size", body[4])
        elif number == 12:
            name, value = cstrings(body, 2)[0]
            print("parameter", name, pathlib.PurePosixPath(value).name if name == "movie" else value)
    print("handshake done")
    # The movie's block announces its source files; the movie's own is the one to break in.
    module = None
    while module is None:
        for number, body in session.until(15):
            if number == 14:
                script_module = struct.unpack_from("<I", body)[0]
                name = cstrings(body, 2, 8)[0][0]
                if name.endswith("remote_session.ls"):
                    module = script_module
    print("source announced: remote_session.ls")
    # A fresh session stops the player at its first chance; the block's scripts, new to the tool, make
    # it a stop for a script load (7).
    session.until(16)
    session.until(27)
    print("stopped after connecting, reason", break_reason(session))
    # Changes are told from now on.
    session.send(24, struct.pack("<I", 0))
    session.until(29)
    session.send(28, b"script_timeout\0" b"30000\0")
    print("option", *cstrings(session.until(32)[-1][1], 2)[0])
    # The root timeline is toggled between playing and stopped, and its looping too; the menu state
    # shows both at the next frame.
    session.send(5)
    session.send(6)
    session.send(17, struct.pack("<I", (line << 16) | module))
    number, body = session.until(19)[-1]
    count = struct.unpack_from("<I", body)[0]
    print("breakpoint list", count, "line", location_line(body, 4) if count else "-")
    session.send(15)
    session.until(17)
    print("continued")
    before_break = session.until(16)
    stop = before_break[-1][1]
    menus = [body for number, body in before_break if number == 0]
    if menus:
        checked = struct.unpack_from("<I", menus[-1], 4)[0]
        print("menu playing", "on" if checked & 0x80 else "off", "looping", "on" if checked & 0x100 else "off")
    stack = session.until(27)[-1][1]
    frames = struct.unpack_from("<I", stack, 4)[0]
    function = cstrings(stack, 1, 8 + 4 + 8)[0][0]
    print("break at line", location_line(stop), "frames", frames, "in", function, "reason", break_reason(session))
    print("variable", *read_local(session, "doubled"))
    # The local becomes 40: the trace of this frame shows it.
    session.send(11, struct.pack("<Q", 0) + b"doubled\0number\0" + b"40\0")
    changed = session.until(28)[-1][1]
    name, offset = cstrings(changed, 1, 8)
    print("changed", name[0], "type", struct.unpack_from("<H", changed, offset)[0], "value", cstrings(changed, 1, offset + 6)[0][0])
    session.send(18, struct.pack("<I", (line << 16) | module))
    session.send(15)
    session.until(17)
    print("continued")
    while "frame 3 6" not in session.traces:
        if session.read()[0] is None:
            raise RuntimeError("the session ended before the third frame")
    print("traces", "; ".join(session.traces))
    # Exit, ending the application too.
    session.send(13, b"\x01")
    while session.read()[0] is not None:
        pass
    print("the player closed the session")


def stuck(port):
    """Shortens the script time limit at the connection's stop; the spinning frame script that follows
    is reported stuck, and the tool ends the application once the movie traced the error it caught."""
    session = Session(connect(port))
    session.until(16)
    session.until(27)
    session.send(28, b"script_timeout\0" b"1000\0")
    print("option", *cstrings(session.until(32)[-1][1], 2)[0])
    session.send(15)
    session.until(17)
    session.until(39)
    print("script stuck")
    while not any(text.startswith("stopped:") for text in session.traces):
        if session.read()[0] is None:
            raise RuntimeError("the session ended before the error was caught")
    print("traces", "; ".join(session.traces))
    session.send(13, b"\x01")
    while session.read()[0] is not None:
        pass
    print("the player closed the session")


def late(port, line):
    """The movie's block loaded before the debugger tag: the handshake itself names its script, and
    its code stops for the connection, breaks on the trace line and shows its locals all the same."""
    session = Session(connect(port))
    handshake = session.until(15)
    scripts = [(struct.unpack_from("<I", body)[0], cstrings(body, 1, 8)[0][0])
               for number, body in handshake if number == 14]
    print("handshake scripts", *(pathlib.PurePosixPath(name).name for _, name in scripts))
    print("handshake breakpoint lists", sum(1 for number, _ in handshake if number == 19))
    module = next(script for script, name in scripts if name.endswith("tag_after_code.ls"))
    stop = session.until(16)[-1][1]
    session.until(27)
    print("stopped after connecting at line", location_line(stop), "reason", break_reason(session))
    session.send(24, struct.pack("<I", 0))
    session.send(17, struct.pack("<I", (line << 16) | module))
    body = session.until(19)[-1][1]
    print("breakpoint list", struct.unpack_from("<I", body)[0])
    session.send(15)
    session.until(17)
    stop = session.until(16)[-1][1]
    session.until(27)
    print("break at line", location_line(stop))
    print("variable", *read_local(session, "tripled"))
    session.send(13, b"\x01")
    while session.read()[0] is not None:
        pass
    print("the player closed the session")


def isolates(port):
    """Concurrent debugging on at the connection's stop: the worker the movie starts joins the session
    as an isolate (its own handshake and script, a stop for the script load); the tool makes it the
    active isolate, lets it go on, and hears it leave when the main worker ends it, the main isolate
    active again."""
    session = Session(connect(port))
    session.until(15)
    session.until(27)
    session.send(28, b"concurrent_debugger\0true\0")
    print("option", *cstrings(session.until(32)[-1][1], 2)[0])
    session.send(15)
    session.until(17)
    worker = struct.unpack_from("<I", session.until(58)[-1][1])[0]
    print("isolate created", worker, "from isolate", session.isolate)
    joined = session.until(27)
    movie = next(cstrings(body, 2)[0][1] for number, body in joined if number == 12)
    print("worker movie", movie.split("/")[-1], "scripts", sum(1 for number, _ in joined if number == 14),
          "stopped", any(number == 16 for number, _ in joined), "from isolate", session.isolate)
    session.send(54, struct.pack("<I", worker))
    active = session.until(61)[-1][1]
    print("active isolate", struct.unpack_from("<I", active)[0], "answered by isolate", session.isolate)
    print("worker stop reason", break_reason(session))
    session.send(15)
    session.until(17)
    print("worker continued")
    exited = struct.unpack_from("<I", session.until(59)[-1][1])[0]
    again = session.until(61)[-1][1]
    print("isolate exited", exited, "active isolate", struct.unpack_from("<I", again)[0], "flag", again[4])
    while not any(text.startswith("worker ") for text in session.traces):
        if session.read()[0] is None:
            raise RuntimeError("the session ended before the worker was ended")
    print("traces", "; ".join(session.traces))
    session.send(13, b"\x01")
    while session.read()[0] is not None:
        pass
    print("the player closed the session")


def hang_up(port):
    """After a failure before any session: one connection (once the player listens), closed at once,
    ends the player's wait for the tool, which would otherwise last its whole time limit."""
    try:
        connect(port).close()
    except OSError:
        pass


def main():
    if sys.argv[1] == "--bundle":
        make_bundle(sys.argv[2])
        return
    port, source = int(sys.argv[1]), sys.argv[2]
    try:
        if source.endswith("script_stuck.ls"):
            stuck(port)
            return
        if source.endswith("worker_isolate.ls"):
            isolates(port)
            return
        with open(source) as text:
            line = next(number for number, line_text in enumerate(text, 1) if "trace(" in line_text)
        if source.endswith("tag_after_code.ls"):
            late(port, line)
        else:
            debug(port, line)
    except (OSError, RuntimeError, ValueError, IndexError, StopIteration, struct.error) as failure:
        print("tool failed:", failure)
    finally:
        if not Session.opened:
            hang_up(port)


main()
