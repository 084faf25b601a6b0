"""Writes 8-bit RGBA PNG files for the sprite tools: pixels is a list of rows, each a flat list of
R, G, B, A values; the size comes from the rows."""
import struct
import zlib


def png(path, pixels):
    height, width = len(pixels), len(pixels[0]) // 4
    rows = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
