#!/usr/bin/env python3
"""The profiling client of the telemetry test: a loopback listener that reads one player's stream.

Usage: telemetry_listener.py PORT_FILE

Listens on a free port of 127.0.0.1, writes its number to PORT_FILE, takes one connection and reads it
until the player closes it (20 seconds at most), then prints the stream read with the session test's
independent AMF3 reader: the opening objects one a line (class, "inline" or "ref" traits, members),
values that change from run to run replaced by "(varies)", whether the memory figures agree with
each other, then in stream order the ".lmv." values, the answers to the requests it sent on
connecting or once the script's metrics came, and the records of detailed and custom metrics, then the count of custom metric markers
and whether the frames' ".enter" markers came. With TELEMETRY_REPORT=sampler it prints instead what the
stack sampler's records show (sampler_report).
"""
import os
import re
import socket
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "services", "misc", "oracle"))
from amf3_stream_reader import Reader  # noqa: E402

# Records whose values depend on the run: the date, the processor count and the memory figures.
VARYING = ('name=".tlm.date"', 'name=".platform.cpucount"', 'name=".mem.')
# The objects of the opening: the header, the player's announcement and its first memory figures
# (the collector holds no objects yet, so its figure, still 0, is not written).
OPENING = 18


def amf3_string(text):
    data = text.encode()
    return bytes([len(data) << 1 | 1]) + data


def amf3_value(value):
    if value is None:
        return b"\x01"
    if isinstance(value, int):
        return b"\x04" + bytes([value])  # small integers only
    return b"\x06" + amf3_string(value)


def request(method, request_id, params=()):
    """A ".request" with its class inline: method, a dense array of params, the id (None: null, a
    request that wants no answer)."""
    array = b"\x09" + bytes([len(params) << 1 | 1]) + b"\x01" + b"".join(amf3_value(param) for param in params)
    return (b"\x0a\x33" + amf3_string(".request") + amf3_string("method") + amf3_string("params")
            + amf3_string("id") + b"\x06" + amf3_string(method) + array + amf3_value(request_id))


# Sent on connecting: a collection (answered by nothing), a command the player registers no handler
# for (answered "Invalid method"), and the smallest buffer, so that the player sends every frame.
OPENING_REQUESTS = request(".player.gc", 1) + request(".snapshot.get", 2) + request(".bufferLength.set", 3, (1,))
# Sent once the test script's "game.ready" metric came (its handlers are registered and detailed
# metrics started by then), after which the listener makes the gate file beside the movie: a command answering a value, one throwing an Error, one throwing
# something else, one unregistered again, and one without an id.
SCRIPT_REQUESTS = (request("ping", 4, ("a", 2)) + request("fail", 5) + request("throwAny", 6) + request("gone", 7)
                   + request("ping", None, ("b",)))


# The records of detailed metrics and of the test script's custom metrics.
CUSTOM = ('name="game.', 'name=".tlm.detailedMetrics.', 'value="customMetrics"')


def without_times(line):
    """A record without its traits marker and the members that depend on the run (span, delta)."""
    words = line.split(" ")
    return " ".join([words[0]] + [word for word in words[2:] if not word.startswith(("span=", "delta="))])


def memory_figures_agree(lines):
    """Whether, after each memory report of the stream (the figures that changed, written one after
    another), the latest figures keep managed <= used <= total (kibibytes of the collector's objects
    within the heap's handed-out pages within its pages), and all three came. Within a report the
    chain may break for a moment: a sweep that gives pages back lowers used before managed."""
    figures = {}

    def chain_holds():
        chain = [figures.get(name) for name in (".mem.managed.used", ".mem.used", ".mem.total")]
        present = [value for value in chain if value is not None]
        return present == sorted(present) and present[0] > 0

    in_report = False
    for line in lines:
        if line.startswith(".value") and 'name=".mem.' in line:
            figures[line.split('name="', 1)[1].split('"', 1)[0]] = int(line.split(" value=", 1)[1])
            in_report = True
            continue
        if in_report and not chain_holds():
            return False
        in_report = False
    if in_report and not chain_holds():
        return False
    return set(figures) == {".mem.total", ".mem.used", ".mem.managed.used"}


# A stack cut at the sample's depth ends in this id.
TRUNCATED_STACK = 0xFFFFFFFF


def sampler_report(lines):
    """What the ".sampler." records show: their samples (each tick time stands for one of its ticks,
    the times rise through the stream and precede their sample), the method names (every id a stack
    uses is named, the spinning function by name in most samples), the stacks cut at 128 ids and the
    interval figures."""
    samples, names, figures = [], [], {}
    for line in lines:
        name = re.search(r'name="(\.sampler\.[a-zA-Z]+)"', line)
        if not line.startswith(".value") or name is None:
            continue
        name = name.group(1)
        if name == ".sampler.sample":
            fields = dict(re.findall(r"(time|numticks|ticktimes|callstack)=(\S+)", line))
            ticks = [] if fields["ticktimes"] == "null" else [int(t) for t in fields["ticktimes"][1:-1].split(",")]
            stack = [int(i) for i in fields["callstack"][1:-1].split(",") if i]
            samples.append((int(fields["time"]), int(fields["numticks"]), ticks, stack))
        elif name == ".sampler.methodNameMap":
            names += bytes.fromhex(line.split("value=bytes:", 1)[1]).decode().split("\0")[:-1]
        else:
            figures.setdefault(name, []).append(int(line.split(" value=", 1)[1]))
    print("sampler: samples came", len(samples) > 10)
    print("sampler: tick times per tick", all(len(ticks) == count for _, count, ticks, _ in samples))
    times = [t for _, _, ticks, _ in samples for t in ticks]
    print("sampler: tick times rise and precede their samples", times == sorted(times)
          and all(not ticks or ticks[-1] <= time for time, _, ticks, _ in samples))
    print("sampler: every id named", all(0 < i <= len(names) for _, _, _, stack in samples
                                         for i in stack if i != TRUNCATED_STACK))

    def named(stack, text):
        return any(i != TRUNCATED_STACK and text in names[i - 1] for i in stack)
    print("sampler: spinning in most samples", 2 * sum(named(s[3], "spinInNamedFunction") for s in samples) > len(samples))
    print("sampler: spinning function", sorted(n for n in names if "spinInNamedFunction" in n))
    print("sampler: deepest stack", max(len(s[3]) for s in samples))
    deep = [s[3] for s in samples if len(s[3]) == 128]
    print("sampler: deep stacks end cut, inside descend", bool(deep) and all(
        stack[-1] == TRUNCATED_STACK and named(stack[-10:-1], "descend") for stack in deep))
    # The first report comes in the frame that started sampling, a few ticks in: too few for a median.
    print("sampler: interval figures", sorted(figures), "first median", figures[".sampler.medianInterval"][0])
    memory_report(lines, names)


def memory_report(lines, names):
    """What the ".memory." records show: the allocations (type, size, stack as method names, none for
    0); allocations and releases in stream order (by size); the stacks of the stack-id map distinct."""
    stacks, made, released = [], [], []
    for index, line in enumerate(lines):
        if 'name=".memory.stackIdMap"' in line:
            words = [int(w) for w in line.split(" value=", 1)[1].strip("[]").split(",")]
            while words:
                stacks.append(words[1:1 + words[0]])
                words = words[1 + words[0]:]
        elif 'name=".memory.newObject"' in line:
            made.append((index, dict(re.findall(r'(id|size|stackid|type)=("[^"]*"|\S+)', line.split(" value=", 1)[1]))))
        elif 'name=".memory.deleteObject"' in line:
            released.append((index, re.search(r" id=(\S+)", line.split(" value=", 1)[1]).group(1)))

    def stack_names(stack_id):
        stack = stacks[stack_id - 1] if 0 < stack_id <= len(stacks) else []
        return [names[i - 1] if 0 < i <= len(names) else "?" for i in stack]
    for _, fields in made:
        print("memory: allocation", fields["type"], fields["size"], stack_names(int(fields["stackid"])))
    # An id is an address, which a later allocation may reuse: a release is of the latest allocation
    # with its id before it.
    def released_size(index, item):
        sizes = [fields["size"] for at, fields in made if at < index and fields["id"] == item]
        return sizes[-1] if sizes else "?"
    events = sorted([(index, "new " + fields["size"]) for index, fields in made]
                    + [(index, "delete " + released_size(index, item)) for index, item in released])
    print("memory: in order", ", ".join(event for _, event in events))
    print("memory: distinct stacks in the map", len(stacks) == len({tuple(stack) for stack in stacks}))


def main():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    listener.settimeout(20)
    with open(sys.argv[1] + ".tmp", "w") as port_file:
        port_file.write(str(listener.getsockname()[1]))
    os.rename(sys.argv[1] + ".tmp", sys.argv[1])
    try:
        connection, _ = listener.accept()
    except socket.timeout:
        print("telemetry: no connection")
        return
    connection.settimeout(20)
    connection.sendall(OPENING_REQUESTS)
    gate_path = sys.argv[1].replace(".telemetry_port", ".telemetry_gate")
    script_requests_sent = False
    data = b""
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            break
        data += chunk
        if not script_requests_sent and b"game.ready" in data:
            connection.sendall(SCRIPT_REQUESTS)
            script_requests_sent = True
            # The script waits for this file before its next frame, whose start reads the requests.
            open(gate_path, "w").close()
    if script_requests_sent:
        os.remove(gate_path)
    reader = Reader(data)
    lines = []
    while reader.pos < len(data):
        if reader.byte() != 0x0A:
            print("telemetry: not an object at", reader.pos - 1)
            return
        lines.append(reader.object()[0])
    if os.environ.get("TELEMETRY_REPORT") == "sampler":
        sampler_report(lines)
        return
    for line in lines[:OPENING]:
        if any(name in line for name in VARYING):
            line = line[:line.index(" value=")] + " value=(varies)"
        print("telemetry:", line)
    print("telemetry: memory figures agree", memory_figures_agree(lines))
    for line in lines[OPENING:]:
        if line.startswith(".value") and 'name=".lmv.' in line and ".lmv.frame" not in line:
            print("telemetry:", line.split(" ", 2)[2])
        elif line.startswith(".response"):
            print("telemetry:", line.split(" ", 2)[2])
        elif any(part in line for part in CUSTOM):
            print("telemetry:", without_times(line))
    print("telemetry: custom metric markers",
          sum(line.startswith(".time") and 'name=".tlm.custom.metric.time"' in line for line in lines))
    print("telemetry: .enter markers", any(line.startswith(".time") and 'name=".enter"' in line for line in lines))


if __name__ == "__main__":
    main()
