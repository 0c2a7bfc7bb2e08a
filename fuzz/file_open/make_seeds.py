#!/usr/bin/env python3
"""Writes the seeds of the file-opening fuzz target into the folder given
first: every seed file of the folders given after it (as reader=folder,
reader being project, midi or nn), behind every choice of what the path
names, in the target's two leading bytes."""
import pathlib
import sys

READERS = ["project", "midi", "nn"]
KINDS = 7

if __name__ == "__main__":
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for argument in sys.argv[2:]:
        name, folder = argument.split("=", 1)
        reader = READERS.index(name)
        for seed in sorted(pathlib.Path(folder).iterdir()):
            if not seed.is_file():
                continue
            for kind in range(KINDS):
                head = bytes([kind * len(READERS) + reader, 0])
                (out / f"{name}-{kind}-{seed.name}").write_bytes(head + seed.read_bytes())
