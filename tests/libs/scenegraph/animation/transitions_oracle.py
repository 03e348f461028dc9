#!/usr/bin/python3
"""Runs the transitions test's player command and checks its data lines against closed forms.

A data line is KIND|NAME|RATIO|VALUE. "ease" lines hold the eased value: it must equal the closed
form below bit for bit (the forms are evaluated in the same order of operations as the
definitions they come from), within 1e-12 for the elastic eases, whose sine and power may differ by
an ulp between libraries. "round" lines hold what a tween from 0 to 10 with roundToInt wrote: the
eased value times 10 rounded half up, floor(x + 0.5). Prints "KIND NAME RATIO: ok" or what differed;
other lines pass through. The player's exit status is this script's.
"""
import math
import subprocess
import sys

BACK = 1.70158
BACK_PLUS_ONE = 2.70158
PERIOD = 0.3
SHIFT = 0.075


def ease_in(r):
    return r * r * r


def ease_out(r):
    t = r - 1.0
    return t * t * t + 1


def ease_in_back(r):
    return math.pow(r, 2) * (BACK_PLUS_ONE * r - BACK)


def ease_out_back(r):
    t = r - 1.0
    return math.pow(t, 2) * (BACK_PLUS_ONE * t + BACK) + 1.0


def ease_in_elastic(r):
    if r in (0, 1):
        return r
    t = r - 1.0
    return -1.0 * math.pow(2.0, 10.0 * t) * math.sin((t - SHIFT) * (2.0 * math.pi) / PERIOD)


def ease_out_elastic(r):
    if r in (0, 1):
        return r
    return math.pow(2.0, -10.0 * r) * math.sin((r - SHIFT) * (2.0 * math.pi) / PERIOD) + 1


def ease_out_bounce(r):
    s, p = 7.5625, 2.75
    if r < 1 / p:
        return s * math.pow(r, 2)
    if r < 2 / p:
        return s * math.pow(r - 1.5 / p, 2) + 0.75
    if r < 2.5 / p:
        return s * math.pow(r - 2.25 / p, 2) + 0.9375
    return s * math.pow(r - 2.625 / p, 2) + 0.984375


def ease_in_bounce(r):
    return 1.0 - ease_out_bounce(1.0 - r)


def combined(first, second):
    return lambda r: 0.5 * first(r * 2.0) if r < 0.5 else 0.5 * second((r - 0.5) * 2.0) + 0.5


FORMS = {
    "linear": lambda r: r,
    "easeIn": ease_in,
    "easeOut": ease_out,
    "easeInOut": combined(ease_in, ease_out),
    "easeOutIn": combined(ease_out, ease_in),
    "easeInBack": ease_in_back,
    "easeOutBack": ease_out_back,
    "easeInOutBack": combined(ease_in_back, ease_out_back),
    "easeOutInBack": combined(ease_out_back, ease_in_back),
    "easeInElastic": ease_in_elastic,
    "easeOutElastic": ease_out_elastic,
    "easeInOutElastic": combined(ease_in_elastic, ease_out_elastic),
    "easeOutInElastic": combined(ease_out_elastic, ease_in_elastic),
    "easeInBounce": ease_in_bounce,
    "easeOutBounce": ease_out_bounce,
    "easeInOutBounce": combined(ease_in_bounce, ease_out_bounce),
    "easeOutInBounce": combined(ease_out_bounce, ease_in_bounce),
}


def check(line):
    kind, name, ratio_text, value_text = line.split("|")
    ratio, value = float(ratio_text), float(value_text)
    eased = FORMS[name](ratio)
    if kind == "round":
        want = math.floor(10 * eased + 0.5)
        good = value == want
    else:
        want = eased
        good = abs(value - want) <= 1e-12 if "Elastic" in name else value == want
    label = " ".join((kind, name, ratio_text))
    return label + (": ok" if good else ": got " + repr(value) + ", closed form " + repr(want))


def main():
    run = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    for line in run.stdout.splitlines():
        print(check(line) if line.count("|") == 3 else line)
    sys.stdout.flush()
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
