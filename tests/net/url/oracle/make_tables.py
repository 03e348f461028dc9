#!/usr/bin/env python3
# Writes the oracle tables of the URL tests, one tab-separated row per case (texts as hex of their
# UTF-8 bytes, so that any byte survives):
#   join   BASE REL  urllib.parse.urljoin(BASE, REL)
#   split  URL       netloc, hostname, port (or -), path+query+fragment by urllib.parse.urlsplit
#   ip     TEXT      v4/v6/none by ipaddress.ip_address, its compressed text, socket.inet_pton bytes
#   puny   LABEL     the label's Punycode by Python's "punycode" codec
#   header TEXT NAME the values of NAME in the header block by email.parser (", "-joined)
# Run it from this folder: python3 make_tables.py > tables.txt
import ipaddress
import socket
from email.parser import HeaderParser
from urllib.parse import urljoin, urlsplit


def h(text):
    return text.encode("utf-8").hex() or "-"


joins = [
    ("http://h/a/b/c.lmv", "../../x.png"),
    ("http://h/a/b/c.lmv", "../../../x.png"),
    ("http://h/a/b/c.lmv", "/y"),
    ("http://h/a/b/c.lmv", "//cdn/z"),
    ("http://h/a/c.lmv?old", "q.lmv?v=1"),
    ("http://h/a/b/c.lmv", "d/e.png"),
    ("http://h/a/b/c.lmv", "ftp://other/f"),
    ("http://h", "x"),
    ("http://h/a/b/", "./x"),
    ("http://h/a/b/c", "g;x=1/../y"),
    ("https://h:8443/a/b", "?q"),
    ("http://h/a/b", "#frag"),
    ("app:/Main.lmv", "img.png"),
    ("file:///C|/dir/movie.lmv", "img/x.png"),
    ("mhtml:http://h/a/page.mht", "part.png"),
]
for base, rel in joins:
    print("join", h(base), h(rel), h(urljoin(base, rel)), sep="\t")

splits = [
    "http://h/a/b?q=1#f",
    "https://user:pass@Host:8443/p?x",
    "http://[0:0:0:0:0:0:0:1]/x",
    "http://[::1]:80/x",
    "ftp://ftp.example.lan/pub/file.txt",
    "http://host.lan:8080",
    "http://user@host.lan/x",
    "https://h/",
]
for url in splits:
    parts = urlsplit(url)
    rest = parts.path + ("?" + parts.query if parts.query else "") + ("#" + parts.fragment if parts.fragment else "")
    print("split", h(url), h(parts.netloc), h(parts.hostname or ""), parts.port if parts.port is not None else "-",
          h(rest), sep="\t")

ips = [
    "010.1.1.255", "1.2.3", "1.2.3.4.5", "1.2.3.256", "0.0.0.0", "255.255.255.255", "127.0.0.1",
    "::1", "0:0:0:0:0:0:0:1", "::ffff:1.2.3.4", "2001:DB8::1", "1::2::3", "1:2:3:4:5:6:7",
    "12345::1", "1:2:3:4:5:6:1.2.3.4", "::1.2.3.4", "::", "fe80::1", "1:2:3:4:5:6:7::", "::2:3:4:5:6:7:8",
    "1:2:3:4:5:6:7:8:9", ":1::2", "1::2:", "1.2.3.4::", "::1.2.3", "::ffff:1.2.3.4.5",
]
for text in ips:
    try:
        address = ipaddress.ip_address(text)
        kind = "v%d" % address.version
        compressed = address.compressed
    except ValueError:
        kind, compressed = "none", ""
    packed = "-"
    for family in (socket.AF_INET6, socket.AF_INET):
        try:
            packed = socket.inet_pton(family, text).hex()
            break
        except OSError:
            pass
    print("ip", h(text), kind, h(compressed), packed, sep="\t")

labels = ["\u00e4", "b\u00fccher", "m\u00fcnchen", "\u65e5\u672c\u8a9e", "\ud55c\uad6d\uc5b4", "abc\u00e9def", "\u0436x"]
for label in labels:
    print("puny", h(label), h(label.encode("punycode").decode("ascii")), sep="\t")

headers = [
    ("Content-Type: text/plain\r\ncontent-type: text/html\r\n", "Content-Type"),
    ("Accept: */*\r\nX-Custom: 1\r\n", "X-Custom"),
    ("Accept: */*\r\nX-Custom: 1\r\n", "Missing"),
    ("X-A:  spaced value\r\nX-B:b\r\n", "X-A"),
    ("X-A:\tvalue\r\n\r\nX-A: second\r\n", "X-A"),
    ("X-A:\r\nX-B: b\r\n", "X-A"),
]
for text, name in headers:
    message = HeaderParser().parsestr(text)
    values = [value.strip() for value in (message.get_all(name) or [])]
    print("header", h(text), h(name), h(", ".join(values)), sep="\t")
