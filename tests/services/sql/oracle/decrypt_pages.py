#!/usr/bin/env python3
"""Decrypts a database file whose pages the service's page codec encrypted, independently of it.

decrypt_pages.py ENCRYPTED PLAIN KEY_HEX

Each page of size P (bytes 16-17 of the file, plain) with reserve R (byte 20) keeps its usable bytes
U = P - R encrypted with AES-128 in counter mode (counter: the page's nonce, the 16 bytes at U + 16,
with the block number added to its bytes 4 and 5, little-endian), then the CBC-MAC tag of the plain
usable bytes, encrypted with the next counter block. Bytes 16-23 of page 1 are stored plain. The plain
file keeps the layout, the reserved bytes zeroed. Exits with an error naming the first page whose tag
does not match.
"""
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def main():
    source, target, key_hex = sys.argv[1:4]
    aes = Cipher(algorithms.AES(bytes.fromhex(key_hex)), modes.ECB()).encryptor()
    data = open(source, "rb").read()
    page_size = int.from_bytes(data[16:18], "big")
    if page_size == 1:
        page_size = 65536
    reserve = data[20]
    usable = page_size - reserve
    plain_file = bytearray()
    for index in range(len(data) // page_size):
        page = data[index * page_size:(index + 1) * page_size]
        nonce = page[usable + 16:usable + 32]
        counter = nonce[4] | nonce[5] << 8
        blocks = b"".join(nonce[:4] + ((counter + j) & 0xFFFF).to_bytes(2, "little") + nonce[6:]
                          for j in range(usable // 16 + 1))
        stream = aes.update(blocks)
        plain = bytearray(a ^ b for a, b in zip(page[:usable + 16], stream))
        if index == 0:
            plain[16:24] = page[16:24]
        tag = aes.update(nonce)
        for offset in range(0, usable, 16):
            tag = aes.update(bytes(a ^ b for a, b in zip(tag, plain[offset:offset + 16])))
        if tag != bytes(plain[usable:usable + 16]):
            sys.exit("page %d: tag mismatch" % (index + 1))
        plain_file += plain[:usable] + bytes(reserve)
    open(target, "wb").write(plain_file)


if __name__ == "__main__":
    main()
