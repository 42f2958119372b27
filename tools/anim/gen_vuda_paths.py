#!/usr/bin/env python3
"""Writes the fishing table's fish paths, app/games/vuda/define/fish/path/<n>.json for n = 0 .. 196, into the
build's art tree. The client reads a path by the number a fish brings; the stand-in fishing table reads the
same files to know how long each fish swims.

    tools/anim/gen_vuda_paths.py --out build/asan/art      writes art/res/app/games/vuda/define/fish/path/...
    tools/anim/gen_vuda_paths.py --check build/asan/art    fails, naming the file, when a path file is not
                                                           what the seed gives (edited by hand) or is missing

A path is a JSON array of 2 to 5 points {"X": x, "Y": y} in the fish layer (origin bottom-left, the screen
0..1136 by 0..640). It starts and ends off the screen, far enough out that the tallest fish is hidden there:
two points are a straight line; three a curve from P1 bent by P2 to P3; four or five a curve from P1 bent by
P2 and P3 to P4, a fifth point only lengthening the time (the time is the sum of the distances from P1 to
every later point, divided by the fish's speed).
"""

import json
import pathlib
import random
import sys

from animout import write

FOLDER = "app/games/vuda/define/fish/path/"
COUNT = 197
SEED = 20260056
WIDTH, HEIGHT = 1136, 640
MARGIN = 320  # beyond the edge: a fish 560 tall, head up, stays out of sight


def off_screen(r, side):
    """A point beyond one edge (0 left, 1 right, 2 bottom, 3 top)."""
    out = MARGIN + r.random() * 80
    if side == 0:
        return (-out, 60 + r.random() * (HEIGHT - 120))
    if side == 1:
        return (WIDTH + out, 60 + r.random() * (HEIGHT - 120))
    if side == 2:
        return (80 + r.random() * (WIDTH - 160), -out)
    return (80 + r.random() * (WIDTH - 160), HEIGHT + out)


def inside(r):
    return (120 + r.random() * (WIDTH - 240), 100 + r.random() * (HEIGHT - 200))


def one_path(r):
    count = 2 + int(r.random() * 4)  # 2 .. 5
    start_side = int(r.random() * 4)
    # Across the screen; a curve now and then leaves by a neighbouring edge.
    turn = r.random() < 0.3
    end_side = (start_side + 2) % 4 if turn and count > 2 else start_side ^ 1
    start, end = off_screen(r, start_side), off_screen(r, end_side)
    if count == 2:
        points = [start, end]
    elif count == 3:
        points = [start, inside(r), end]
    else:
        points = [start, inside(r), inside(r), end]
        if count == 5:
            points.append((end[0] + (r.random() - 0.5) * 200, end[1] + (r.random() - 0.5) * 200))
    return [{"X": round(x, 1), "Y": round(y, 1)} for x, y in points]


def outputs():
    r = random.Random(SEED)
    return {FOLDER + "%d.json" % n: json.dumps(one_path(r)) + "\n" for n in range(COUNT)}


def visible(point):
    return 0 <= point["X"] <= WIDTH and 0 <= point["Y"] <= HEIGHT


def check(root):
    res = pathlib.Path(root) / "res"
    problems = []
    for path, text in sorted(outputs().items()):
        target = res / path
        if not target.exists():
            problems.append("%s is missing" % target)
            continue
        if target.read_text(encoding="utf-8") != text:
            problems.append("%s is not what the seed %d gives: edited by hand? Rebuild to rewrite it"
                            % (target, SEED))
        points = json.loads(text)
        end = points[min(len(points), 4) - 1]
        if not 2 <= len(points) <= 5 or visible(points[0]) or visible(end):
            problems.append("%s: the generator broke its own rules" % target)
    extra = sorted(p.name for p in (res / FOLDER).glob("*.json") if p.stem not in {str(n) for n in range(COUNT)})
    problems += ["%s%s is no path of the table" % (res / FOLDER, name) for name in extra]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(argv[2])
    return write(outputs(), argv, __file__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
