#!/usr/bin/env python3
"""Writes the seed .nn files of the fuzz target into seeds/ beside this script.
The files are text; the lyrics are GBK, as the files the program reads."""
import pathlib

SEEDS = pathlib.Path(__file__).resolve().parent / "seeds"

SEED_FILES = {
    "song.nn": "130.5 4 4 1 0 \n4\n1 你 12 8 2 x\n\n\n2 好 20 4 -3 x\n  3 啊啊啊啊啊 24 16 0 x y\n4 ma 40 8 5 x\n",
    "short_line.nn": "120 4 4 1 0 \n3\n1 a 1 1 1 x\n1 ma 12 8 2\n1 b 2 2 2 x\n",
    "crlf.nn": "96.25 3 4 1 0\r\n2\r\n1 la 0 4 72 x\r\n1 ti 4 4 -56 x\r\n",
}

if __name__ == "__main__":
    SEEDS.mkdir(exist_ok=True)
    for name, text in SEED_FILES.items():
        (SEEDS / name).write_bytes(text.encode("gbk"))
