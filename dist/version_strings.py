#!/usr/bin/env python3
"""Reads, or sets, the strings of a Windows program's version resource.

    version_strings.py FILE              prints them, one KEY=VALUE a line
    version_strings.py FILE KEY=VALUE... sets them, in an NSIS uninstaller

NSIS makes the uninstaller from the installer's own program, version resource and all, so
uninstall.exe would call itself the installer. makensis hands the uninstaller to this script
(!uninstfinalize in hexavarion.nsi) before it packs it: the script sets the string values
named on its command line, in place, and writes the uninstaller's integrity check (NSIS's
CRC-32 of the file past its first 512 bytes, in its last four) anew. The new resource must not
be longer than the old one (the installer's strings leave room): the rest of the program
stays where it was, and the few bytes freed are zeros.
"""
import struct
import sys
import zlib

CRC_START = 512  # NSIS's integrity check leaves out the program's headers


def align(offset):
    return (offset + 3) & ~3


def parse(data, start):
    """One node of a version resource: (key, type, value bytes, children) and its end."""
    length, value_length, kind = struct.unpack_from("<HHH", data, start)
    end = start + length
    key_end = start + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[start + 6:key_end].decode("utf-16-le")
    offset = align(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[offset:offset + value_size]
    offset = align(offset + value_size)
    children = []
    while offset < end:
        child, offset = parse(data, offset)
        children.append(child)
        offset = align(offset)
    return (key, kind, value, children), end


def build(node):
    key, kind, value, children = node
    body = bytearray(struct.pack("<HHH", 0, 0, kind))
    body += key.encode("utf-16-le") + b"\0\0"
    body += b"\0" * (align(len(body)) - len(body))
    body += value
    for child in children:
        body += b"\0" * (align(len(body)) - len(body))
        body += build(child)
    value_length = len(value) // 2 if kind == 1 else len(value)
    struct.pack_into("<HH", body, 0, len(body), value_length)
    return bytes(body)


def set_strings(node, values):
    """The node with the strings of its string tables set to `values`."""
    key, kind, value, children = node
    if key == "StringFileInfo":
        tables = []
        for table_key, table_kind, table_value, strings in children:
            given = dict(values)
            kept = [(k, 1, (given.pop(k) + "\0").encode("utf-16-le") if k in given else v, c)
                    for k, _, v, c in strings]
            kept += [(k, 1, (v + "\0").encode("utf-16-le"), []) for k, v in given.items()]
            tables.append((table_key, table_kind, table_value, kept))
        return (key, kind, value, tables)
    return (key, kind, value, [set_strings(child, values) for child in children])


def strings_of(node):
    key, kind, value, children = node
    if key == "StringFileInfo":
        return [(k, v.decode("utf-16-le").rstrip("\0")) for _, _, _, table in children for k, _, v, _ in table]
    return [pair for child in children for pair in strings_of(child)]


def main():
    if len(sys.argv) < 2 or not all("=" in a for a in sys.argv[2:]):
        sys.exit(__doc__)
    path = sys.argv[1]
    values = dict(a.split("=", 1) for a in sys.argv[2:])
    data = bytearray(open(path, "rb").read())
    marker = "VS_VERSION_INFO\0".encode("utf-16-le")
    if data.count(marker) != 1:
        sys.exit(f"version_strings.py: {path} holds {data.count(marker)} version resources, not one")
    start = data.find(marker) - 6
    length = struct.unpack_from("<H", data, start)[0]
    # Its fields are aligned on four bytes from its own start.
    node, _ = parse(bytes(data[start:start + length]), 0)
    if not values:
        for key, value in strings_of(node):
            print(f"{key}={value}")
        return
    if zlib.crc32(data[CRC_START:-4]) != struct.unpack("<I", data[-4:])[0]:
        sys.exit(f"version_strings.py: {path} does not end in the integrity check of an NSIS uninstaller")
    block = build(set_strings(node, values))
    if len(block) > length:
        sys.exit(f"version_strings.py: the new version resource ({len(block)} bytes) is longer than "
                 f"the old one ({length}); give the installer's strings more room")
    data[start:start + length] = block + b"\0" * (length - len(block))
    struct.pack_into("<I", data, len(data) - 4, zlib.crc32(data[CRC_START:-4]))
    open(path, "wb").write(data)


if __name__ == "__main__":
    main()
