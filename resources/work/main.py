"""Zova's composer: make() writes a short, singable melody.

The program calls make() with no arguments and takes a list of
[key, start, length] items: key 57 is A4 (440 Hz), start and length count
units of 30 ticks (16 units are a quarter note). Replace this file with your
own module to compose differently; only make() and its result are fixed.
"""

import random

QUARTER = 16
BAR = 4 * QUARTER
PHRASE_BARS = 2
SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "pentatonic": [0, 2, 4, 7, 9],
}
# Tonics from C4 to G4: with a sixth below the melody stays within a
# comfortable voice, from about G3 to E5.
LOWEST_TONIC, HIGHEST_TONIC = 48, 55
LOWEST_OFFSET, HIGHEST_OFFSET = -5, 16
LARGEST_LEAP = 7  # semitones

# Rhythm cells of one beat or more; a bar is a row of them.
CELLS = [
    [QUARTER],
    [QUARTER // 2, QUARTER // 2],
    [QUARTER * 3 // 2, QUARTER // 2],
    [QUARTER * 2],
    [QUARTER // 2, QUARTER // 2, QUARTER],
]


class Tune:
    def __init__(self, rng):
        self.rng = rng
        self.scale = SCALES[rng.choice(sorted(SCALES))]
        self.tonic = rng.randint(LOWEST_TONIC, HIGHEST_TONIC)

    def key(self, degree):
        n = len(self.scale)
        return self.tonic + 12 * (degree // n) + self.scale[degree % n]

    def fits(self, degree):
        return self.fits_key(self.key(degree))

    def fits_key(self, key):
        return LOWEST_OFFSET <= key - self.tonic <= HIGHEST_OFFSET

    def nearest(self, degree, near):
        """The same scale note in the octave closest to the degree near."""
        n = len(self.scale)
        options = [degree + k * n for k in (-2, -1, 0, 1, 2) if self.fits(degree + k * n)] or [degree]
        return min(options, key=lambda d: abs(self.key(d) - self.key(near)))

    def step_from(self, degree, last_move):
        """The next degree: mostly a step, sometimes a third, rarely more;
        a leap turns back by step."""
        if abs(last_move) >= 2:
            choices = [-1 if last_move > 0 else 1]
        else:
            choices = [-1, 1] * 6 + [-2, 2] * 2 + [-3, 3, 0]
        self.rng.shuffle(choices)
        for move in choices:
            new = degree + move
            if self.fits(new) and abs(self.key(new) - self.key(degree)) <= LARGEST_LEAP:
                return new
        return degree - 1 if self.fits(degree - 1) else degree + 1

    def approach(self, degree, target):
        """A degree next to the target, reached from degree without a large leap."""
        for near in (target + 1, target - 1) if degree > target else (target - 1, target + 1):
            if self.fits(near) and abs(self.key(near) - self.key(degree)) <= LARGEST_LEAP:
                return near
        return target


BREATH = QUARTER // 2


def fill(rng, total):
    """Lengths of rhythm cells that add up to total."""
    lengths = []
    while sum(lengths) < total:
        left = total - sum(lengths)
        cells = [cell for cell in CELLS if sum(cell) <= left] or [[left]]
        lengths += rng.choice(cells)
    return lengths


def bar_rhythm(rng, closing):
    """Lengths filling a bar, and the rest after them: a closing bar ends on
    a long note and a breath."""
    if not closing:
        return fill(rng, BAR), 0
    ending = rng.choice([QUARTER * 2, QUARTER * 3 // 2])
    return fill(rng, BAR - ending - BREATH) + [ending], BREATH


def phrase_pitches(tune, previous, start, count, target):
    """count degrees from start (in the octave nearest the previous note),
    steered so that the last lands on target and the one before next to it."""
    degrees, degree, move = [], None, 0
    for i in range(count):
        left = count - 1 - i
        if i == 0:
            new = start if previous is None else tune.nearest(start, previous)
        elif left == 0:
            new = tune.nearest(target, degree)
        elif left == 1:
            new = tune.approach(degree, tune.nearest(target, degree))
        elif abs(target - degree) > left:
            new = degree + max(-2, min(2, target - degree))
        else:
            new = tune.step_from(degree, move)
        move, degree = (0 if i == 0 else new - degree), new
        degrees.append(degree)
    return degrees


def singable(tune, notes):
    keys = [key for key, _, _ in notes]
    steps = [abs(b - a) for a, b in zip(keys, keys[1:])]
    return all(tune.fits_key(k) for k in keys) and all(step <= LARGEST_LEAP for step in steps)


def compose(rng):
    tune = Tune(rng)
    n = len(tune.scale)
    third, fifth = (2, 4) if n == 7 else (2, 3)
    # A, A', B, A'': the first bar comes back, the endings open, then close.
    opening, _ = bar_rhythm(rng, False)
    first_start = rng.choice([0, third, fifth])
    plan = [
        (opening, first_start, rng.choice([third, fifth])),
        (opening, first_start, fifth),
        (bar_rhythm(rng, False)[0], rng.choice([fifth, n]), rng.choice([fifth, n - 1 if n == 7 else n])),
        (opening, first_start, 0),
    ]
    notes, time, previous = [], 0, None
    for first_bar, start, target in plan:
        closing, rest = bar_rhythm(rng, True)
        lengths = first_bar + closing
        for degree, length in zip(phrase_pitches(tune, previous, start, len(lengths), target), lengths):
            notes.append([tune.key(degree), time, length])
            time += length
            previous = degree
        time += rest
    return tune, notes


def make():
    rng = random.Random()
    while True:
        tune, notes = compose(rng)
        if singable(tune, notes):
            return notes
