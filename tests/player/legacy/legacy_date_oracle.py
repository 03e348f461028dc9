#!/usr/bin/env python3
# Reference rows for the legacy Date tests, from python's datetime and the system's time-zone data.
# Deterministic (fixed seed). One row per line, fields separated by '|':
#
#   F|zone|t|year|month|date|weekday|hours|minutes|seconds|ms|offset|text
#       the local fields of the time value t (ms), the time-zone offset in minutes (positive west of
#       Greenwich) and the text form "Sun Jan 2 03:04:05 GMT+0100 2000"
#   L|zone|year|month|date|hours|minutes|seconds|ms|t
#       local fields (month from 0, any field may overflow) to a time value; random instants at least
#       two days away from an offset change, where reading local time back to UTC has one answer, and
#       hours on the days of the 2026 offset changes in Berlin and New York as the conversion reads
#       them: the standard offset taken at the local value read as UTC, then the daylight adjustment
#       at the instant that gives (a time in the skipped hour lands an hour earlier, a repeated time
#       is the later of the two)
#   U|year|month|date|hours|minutes|seconds|ms|t
#       fields read as UTC (any field may overflow or be negative; a year below 100 means 1900 + year)

import random
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

ZONES = ["UTC", "America/New_York", "Europe/Berlin", "Asia/Kolkata", "America/St_Johns", "Pacific/Auckland"]
EPOCH = datetime(1970, 1, 1, tzinfo=timezone.utc)
DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
MS = timedelta(milliseconds=1)

r = random.Random(0x1e6ac7)


def naive_from_fields(year, month, date, hours, minutes, seconds, ms):
    base = datetime(year + month // 12, month % 12 + 1, 1)
    return base + timedelta(days=date - 1, hours=hours, minutes=minutes, seconds=seconds, milliseconds=ms)


for zone_name in ZONES:
    zone = ZoneInfo(zone_name)
    for _ in range(60):
        t = r.randint(-2208988800000, 4102444800000)
        local = (EPOCH + t * MS).astimezone(zone)
        offset = local.utcoffset()
        seconds = int(offset.total_seconds())
        sign = "+" if seconds >= 0 else "-"
        magnitude = abs(seconds)
        text = "%s %s %d %02d:%02d:%02d GMT%s%02d%02d %d" % (
            DAYS[(local.weekday() + 1) % 7], MONTHS[local.month - 1], local.day, local.hour, local.minute,
            local.second, sign, magnitude // 3600, magnitude % 3600 // 60, local.year)
        print("F|%s|%d|%d|%d|%d|%d|%d|%d|%d|%d|%r|%s" % (
            zone_name, t, local.year, local.month - 1, local.day, (local.weekday() + 1) % 7, local.hour,
            local.minute, local.second, local.microsecond // 1000, -offset.total_seconds() / 60, text))

    made = 0
    while made < 40:
        fields = [r.randint(1971, 2036), r.randint(-6, 30), r.randint(-5, 45), r.randint(-3, 30),
                  r.randint(-10, 70), r.randint(-10, 70), r.randint(-500, 1500)]
        naive = naive_from_fields(*fields)
        offsets = {(naive + timedelta(hours=h)).replace(tzinfo=zone).utcoffset() for h in range(-48, 49, 6)}
        if len(offsets) != 1:
            continue
        t = (naive.replace(tzinfo=zone) - EPOCH) // MS
        print("L|%s|%s|%d" % (zone_name, "|".join(map(str, fields)), t))
        made += 1

for _ in range(150):
    fields = [r.randint(0, 2500), r.randint(-30, 40), r.randint(-40, 70), r.randint(-30, 50),
              r.randint(-100, 100), r.randint(-100, 100), r.randint(-5000, 5000)]
    year = fields[0] + 1900 if fields[0] < 100 else fields[0]
    naive = naive_from_fields(year, *fields[1:])
    print("U|%s|%d" % ("|".join(map(str, fields)), (naive.replace(tzinfo=timezone.utc) - EPOCH) // MS))


def offsets_at(zone, t):
    """The standard offset and the daylight adjustment (ms) in force at the instant t (ms)."""
    local = (EPOCH + t * MS).astimezone(zone)
    return local.utcoffset() // MS - local.dst() // MS, local.dst() // MS


TRANSITION_DAYS = {"Europe/Berlin": [(2026, 2, 29), (2026, 9, 25)],
                   "America/New_York": [(2026, 2, 8), (2026, 10, 1)]}
for zone_name, days in TRANSITION_DAYS.items():
    zone = ZoneInfo(zone_name)
    for year, month, date in days:
        for hours, minutes in [(0, 30), (1, 30), (2, 30), (3, 30), (12, 0)]:
            fields = [year, month, date, hours, minutes, 0, 0]
            local = (naive_from_fields(*fields).replace(tzinfo=timezone.utc) - EPOCH) // MS
            standard = local - offsets_at(zone, local)[0]
            print("L|%s|%s|%d" % (zone_name, "|".join(map(str, fields)), standard - offsets_at(zone, standard)[1]))
