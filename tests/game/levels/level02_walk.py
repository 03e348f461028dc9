#!/usr/bin/python3
"""Runs the player's command (its arguments, the movie last) on the saved game of level02_walk.slots/
(copied in by with_slots.sh) and judges each walk case the movie prints against this script's own
walkway: the same 39 nodes, the nearest-node rules (whole distances of whole offsets; the hero's
search keeps the higher node of a tie, the tap's the lower; a tap counts only strictly between heights
560 and 900), routes by networkx's A* over the chain with straight-line lengths, and from the route
the hero's queue (turn, one step, walk or run per node, stop; the run round the screen from the far
end) and the rival's (following, backing away, the run back to his post). Prints one verdict line a
case; a case that differs prints what was expected and what came."""
import decimal, math, os, subprocess, sys

import networkx

HERE = os.path.dirname(os.path.abspath(__file__))
X = [-100] + [50 * k for k in range(1, 38)] + [2100]
Y = 820


def trunc(value):
    return int(math.trunc(value))


def fixed(value):
    """Number.toFixed(2): the exact value rounded half away from zero."""
    if value == 0:
        return "0.00"
    return str(decimal.Decimal(value).quantize(decimal.Decimal("0.01"), rounding=decimal.ROUND_HALF_UP))


def nearest_hero(x, y, current):
    best, found = 1000, current
    for k in range(38, -1, -1):
        dx, dy = trunc(X[k] - x), trunc(Y - y)
        d = trunc(math.sqrt(dx * dx + dy * dy))
        if d < best:
            best, found = d, k
    return found


def nearest_tap(x, y):
    mx, my = trunc(x), trunc(y)
    best, found = 1000, 0
    for k in range(39):
        d = trunc(math.hypot(X[k] - mx, Y - my))
        if d < best:
            best, found = d, k
    return found


def route(start, goal):
    """The shortest route by networkx's A* with straight-line lengths, as node numbers from the goal
    back to the start."""
    graph = networkx.Graph()
    for k in range(38):
        graph.add_edge(k, k + 1, weight=math.hypot(X[k + 1] - X[k], 0))
    length = lambda a, b: math.hypot(X[a] - X[b], 0)
    return list(reversed(networkx.astar_path(graph, start, goal, heuristic=length, weight="weight")))


def queues(stage, cx, f, rx, click, mood, start):
    points = route(start, click)
    n, goal = len(points), X[points[0]]
    hero, rival = [], []
    turn = ["setPlaying|1.00|0.00", "setAnim|pondo_otoceni%s|0.00|11.00" % mood, "facing toggle"]
    walk, facing = "short", 1 if f == 1 else -1
    if n > 5 and ((goal < cx and f == 1) or (cx < goal and f == -1)):
        hero, walk = hero + turn, "turned"
    elif n > 5:
        walk = "long"
    elif stage == 40 and cx < goal and f == -1:
        hero, facing = hero + turn, 1
    elif stage == 50 and goal < cx and f == 1:
        hero, facing = hero + turn, -1
    points = points[:-1]
    m = len(points)
    if (stage == 40 and click < 3) or (stage == 50 and click > 35):
        left = stage == 40
        away = rx <= 1200 if left else rx >= 750
        target = (35 if away else 22) if left else (3 if away else 16)
        off, into = (-100, 2100) if left else (2100, -100)
        run_off = trunc(-100 - cx) if left else trunc(2000 - cx)
        hero += ["facing|" + ("left" if left else "right"), "function|soundBeh|0.00|[00pondwick_beh2]",
                 "setPlaying|1.00|1.00", "goto|pondo_beh%s|@%s|%s" % (mood, fixed(off), fixed(abs(run_off * 0.02))),
                 "function|fTransitionPart%d|0.00" % (42 if left else 52), "function|soundBeh|25.00|[2]",
                 "moveto|@%s|0.00" % fixed(into), "function|soundBeh|0.00|[1]", "setPlaying|1.00|1.00",
                 "goto|pondo_beh%s|@%s|%s" % (mood, fixed(X[target]), fixed(abs((into - X[target]) * 0.02))),
                 "function|soundBeh|0.00|[off]", "setPlaying|1.00|0.00", "play|pondo_zastaveni%s|-1.00" % mood]
        if away:
            hero.append("function|function|0.00")
        return n, hero, ["play|s02pim_stoj"]
    near = (stage == 40 and click >= 25) or (stage == 50 and click < 15)
    distance, scale, faces = abs(cx - rx), -1 if stage == 40 else 1, fixed(-1 if stage == 40 else 1)
    planned = rx
    step = ["function|soundPimbel|0.00|[krok]", None, "function|function|0.00|[0.30,7.00,0.00]"]
    for i in range(m - 1, -1, -1):
        p, first = X[points[i]], i == m - 1
        v = trunc(p - cx) if first else trunc(p - X[points[i + 1]])
        runs = walk != "short" and (near or m >= 15)
        if runs:
            if first:
                hero += ["function|soundRozbeh|0.00", "function|soundBeh|0.00|[00pondwick_beh1]"]
            name = "pondo_beh_nastvany2" if near and mood == "_nastvany" else "pondo_beh" + mood
            hero += ["setPlaying|1.00|1.00", "goto|%s|@%s|%s" % (name, fixed(p), fixed(abs(v * 0.02)))]
        elif walk != "short" and m >= 8:
            if first or i == trunc((m - 1) * 0.5):
                hero.append("function|soundJde|0.00")
            hero += ["setPlaying|1.00|1.00", "goto2|pondo_chuze02%s|@%s|%s" % (mood, fixed(p), fixed(abs(v * 0.05)))]
        elif walk != "short":
            if first:
                hero.append("function|soundJde|0.00")
            hero += ["setPlaying|1.00|1.00", "goto2|pondo_chuze01%s|@%s|%s" % (mood, fixed(p), fixed(abs(v * 0.1)))]
        else:
            forward = (v >= 1 and facing == 1) or (v <= 0 and facing == -1)
            name = ("pondo_krok" if forward else "pondo_couvnuti") + mood
            hero += ["setPlaying|1.00|1.00", "goto2|%s|@%s|%s" % (name, fixed(p), fixed(abs(v * 0.26)))]
        retreats = (v < 0 and rx > 925) if stage == 40 else (v >= 1 and rx < 995)
        if not runs and 300 < distance < 750 and retreats:
            planned += scale * 50
            move = "setGoto2|s02pim_krok|%s|816.00|3.00|0.00|1.00" % fixed(planned)
            rival += ["setFacing|" + faces, "play|s02pim_stoj|5.00", step[0], move, step[2]]
        approaches = (v >= 1 and rx < 1325) if stage == 40 else (v < 0 and rx > 595)
        if 0 < distance < 750 and approaches:
            planned -= scale * 50
            if (planned <= 1325) if stage == 40 else (planned >= 595):
                move = "setGoto2|s02pim_krok|%s|816.00|3.00|0.00|1.00" % fixed(planned)
                rival += ["setFacing|" + faces, step[0], move, step[2]]
    if m > 4:
        hero += ["function|soundBeh|0.00|[off]", "setPlaying|1.00|0.00", "play|pondo_zastaveni%s|-1.00" % mood]
    post = 1325 if stage == 40 else 595
    if (rx - goal < 150 and rx < 1325) if stage == 40 else (rx - goal > -150 and rx > 595):
        rival = ["setFacing|" + fixed(-scale), "function|soundPimbel|0.00|[beh]",
                 "goto|s02pim_beh|@%s|%s" % (fixed(post), fixed(abs((post - rx) * 0.015))), "setFacing|" + faces,
                 "function|soundPimbel|0.00|[hihi]", "play|s02pim_nazadni"]
    rival += ["setFacing|" + faces, "play|s02pim_stoj"]
    return n, hero, rival


def judge(case, lines):
    words = case.split()
    stage, cx, f, rx, before, tx, ty = (float(w) for w in words[1:8])
    mood = "" if words[8] == "-" else words[8]
    got = words[10:13]
    hero_node = nearest_hero(cx, Y, 7)
    tap_node = nearest_tap(tx, ty)
    counts = 560 < trunc(ty) < 900 and tap_node != before
    click = tap_node if counts else int(before)
    expected = [str(hero_node), str(click), "true" if counts else "false"]
    label = "stage %d hero %g tap %g %g:" % (stage, cx, tx, ty)
    if got != expected:
        return "%s nodes %s, not %s" % (label, got, expected)
    if not counts or hero_node == click:
        return "%s hero at node %d, no walk" % (label, hero_node)
    n, hero, rival = queues(int(stage), cx, int(f), rx, click, mood, hero_node)
    came_hero = lines[0][len("  hero "):].split("; ") if lines[0].startswith("  hero ") else None
    came_rival = lines[1][len("  rival "):].split("; ") if len(lines) > 1 and lines[1].startswith("  rival ") else None
    for who, want, came in (("hero", hero, came_hero), ("rival", rival, came_rival)):
        if came != want:
            return "%s the %s's queue differs\n  expected %s\n  came     %s" % (label, who, "; ".join(want),
                                                                             "; ".join(came or []))
    return "%s nodes %d to %d, a route of %d points, queues as python3 routes them" % (label, hero_node, click, n)


def main(command):
    run = subprocess.run([os.path.join(HERE, "with_slots.sh")] + command, capture_output=True, text=True)
    lines = run.stdout.splitlines()
    cases = [i for i, line in enumerate(lines) if line.startswith("case ")]
    for i in cases:
        print(judge(lines[i], lines[i + 1:i + 3]))
    print("cases done" if "cases done" in lines else "the cases did not finish")
    if run.returncode:
        print(run.stdout, run.stderr)
    return run.returncode


sys.exit(main(sys.argv[1:]))
