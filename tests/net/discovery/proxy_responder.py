# A proxy of the local network for the discovery tests: answers each discovery request on the port
# with DHCP acknowledgements (two proxies and one answer that must be refused), counts the one-byte
# receipts that come back, and writes what it saw to the log: "request <vendor text>" and "receipts N".
import socket
import struct
import sys
import time

port, log_path = int(sys.argv[1]), sys.argv[2]
COOKIE = bytes([99, 130, 83, 99])


def option(code, data):
    return bytes([code, len(data)]) + data


def answer(vendor_text, vendor_class=b"Qorvane Lumio Proxy Auto-Discovery", message_type=5):
    header = bytes([2]) + bytes(235) + COOKIE
    return (header + option(60, vendor_class) + option(53, bytes([message_type]))
            + option(43, vendor_text.encode()) + bytes([255]))


def options(datagram):
    found, at = {}, 240
    while at + 1 < len(datagram) and datagram[at] != 255:
        code, length = datagram[at], datagram[at + 1]
        found.setdefault(code, datagram[at + 2:at + 2 + length])
        at += 2 + length
    return found


listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("", port))
listener.settimeout(0.2)
print("ready", flush=True)
lines, receipts, deadline = [], 0, time.time() + float(sys.argv[3])
while time.time() < deadline:
    try:
        datagram, sender = listener.recvfrom(2048)
    except socket.timeout:
        continue
    if datagram[0] != 1 or datagram[236:240] != COOKIE:
        continue
    found = options(datagram)
    lines.append("request " + found.get(43, b"").decode() + " type=%d" % found.get(53, b"\0")[0])
    replies = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    replies.settimeout(0.5)
    replies.sendto(answer("tag=lpadresp;proxyinfo=127.0.0.1:1935;affinity=4;region=east"), sender)
    replies.sendto(answer("tag=lpadresp;proxyinfo=[::1]:443,spare;affinity=2;wait=9;timestamp=77"), sender)
    replies.sendto(answer("tag=lpadresp;proxyinfo=127.0.0.1:80;affinity=0", message_type=2), sender)
    while True:
        try:
            receipt, _ = replies.recvfrom(16)
            receipts += receipt == b"\0"
        except socket.timeout:
            break
with open(log_path, "w") as log:
    log.write("\n".join(lines + ["receipts %d" % receipts]) + "\n")
