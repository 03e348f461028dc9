#!/usr/bin/env python3
# Decrypts a keychain file with its key file and prints each item as "name=hex value", one a line.
# Layout: "LKCH", version 1, a 12-byte nonce, the 16-byte tag, then the AES-256-GCM ciphertext of the
# items (name length, name, value length, value; lengths 4 bytes little-endian), the first 5 bytes
# authenticated with it.
import struct
import sys

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

items_path, key_path = sys.argv[1], sys.argv[2]
data = open(items_path, "rb").read()
key = open(key_path, "rb").read()
header, nonce, tag, sealed = data[:5], data[5:17], data[17:33], data[33:]
if header != b"LKCH\x01":
    sys.exit("bad header")
plain = AESGCM(key).decrypt(nonce, sealed + tag, header)
at = 0
while at < len(plain):
    fields = []
    for _ in range(2):
        (size,) = struct.unpack_from("<I", plain, at)
        fields.append(plain[at + 4:at + 4 + size])
        at += 4 + size
    print(fields[0].decode() + "=" + fields[1].hex())
