#!/usr/bin/env python3
"""Writes the seed WAV files of the fuzz target into seeds/ beside this script."""
import pathlib
import struct

SEEDS = pathlib.Path(__file__).resolve().parent / "seeds"


def chunk(chunk_id, body):
    return chunk_id + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def fmt(channels, bits, size=16):
    body = struct.pack("<HHIIHH", 1, channels, 48000, 48000 * channels * bits // 8, channels * bits // 8, bits)
    return chunk(b"fmt ", (body + bytes(range(0xA0, 0xC0)))[:size])


def wav(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


SAMPLES = chunk(b"data", bytes(range(1, 17)))
LIST = chunk(b"LIST", b"INFOISFT\x0d\0\0\0zova" + bytes(9))

SEED_FILES = {
    "mono_8.wav": wav(fmt(1, 8), SAMPLES),
    "stereo_16.wav": wav(fmt(2, 16), SAMPLES),
    "junk_list_fact.wav": wav(chunk(b"JUNK", bytes(27)), fmt(2, 16), LIST, chunk(b"fact", b"\x08\0\0\0"), SAMPLES),
    "extensible.wav": wav(LIST, fmt(2, 16, 40), SAMPLES),
}

if __name__ == "__main__":
    SEEDS.mkdir(exist_ok=True)
    for name, data in SEED_FILES.items():
        (SEEDS / name).write_bytes(data)
