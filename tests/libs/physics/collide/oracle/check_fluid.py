#!/usr/bin/env python3
"""Runs the command given (a program printing fluid_oracle.ls's lines) and recomputes every pair: for
two circles the verdict and area of the region they share by the lens formula in double precision
(1e-9 relative, 1e-12 of the smaller disc absolutely), and the area and centroid against shapely's
intersection of the two circles as 1,024-gons (1e-4 of the larger radius; the polygons cut off
about 6e-6 of each disc); for a circle and a convex polygon the area and centroid against shapely's
intersection of the polygon and the circle as a 1,024-gon (1e-4 of the radius); for two convex polygons the area and centroid against shapely's exact
intersection (1e-9 relative to the smaller polygon's area and size). Pairs within 1e-9 of touching
may go either way."""
import math
import subprocess
import sys

from shapely.geometry import Point, Polygon


def lens(r1, r2, d):
    if d >= r1 + r2:
        return 0.0
    if d <= abs(r1 - r2):
        return math.pi * min(r1, r2) ** 2
    a1 = r1 * r1 * math.acos((d * d + r1 * r1 - r2 * r2) / (2 * d * r1))
    a2 = r2 * r2 * math.acos((d * d + r2 * r2 - r1 * r1) / (2 * d * r2))
    return a1 + a2 - 0.5 * math.sqrt((-d + r1 + r2) * (d + r1 - r2) * (d - r1 + r2) * (d + r1 + r2))


def check_polygons(line, pose, shared, overlap, cx, cy, failures):
    first, second = (Polygon(np_pairs(text)) for text in pose.split(";"))
    region = first.intersection(second)
    small = min(first.area, second.area)
    size = math.sqrt(small)
    if region.area <= 1e-9 * small:
        if shared and overlap > 1e-9 * small:
            failures.append(f"{line}: overlap {overlap}, shapely finds none")
        return
    if not shared:
        failures.append(f"{line}: no overlap, shapely {region.area}")
        return
    if abs(overlap - region.area) > 1e-9 * small:
        failures.append(f"{line}: area {overlap}, shapely {region.area}")
    if math.hypot(region.centroid.x - cx, region.centroid.y - cy) > 1e-9 * size * max(1.0, small / region.area):
        failures.append(f"{line}: centroid ({cx}, {cy}), shapely ({region.centroid.x}, {region.centroid.y})")


def check_disc_polygon(line, pose, shared, overlap, cx, cy, failures):
    radius, points = pose.split(";")
    r = float(radius)
    region = Point(0, 0).buffer(r, 256).intersection(Polygon(np_pairs(points)))
    if region.area <= 1e-6 * r * r:
        if shared and overlap > 1e-4 * r * r:
            failures.append(f"{line}: overlap {overlap}, shapely finds {region.area}")
        return
    if not shared:
        failures.append(f"{line}: no overlap, shapely {region.area}")
        return
    if abs(overlap - region.area) > 1e-4 * r * r:
        failures.append(f"{line}: area {overlap}, shapely {region.area}")
    if math.hypot(region.centroid.x - cx, region.centroid.y - cy) > 1e-4 * r * max(1.0, r * r / region.area):
        failures.append(f"{line}: centroid ({cx}, {cy}), shapely ({region.centroid.x}, {region.centroid.y})")


def np_pairs(text):
    values = [float(v) for v in text.split()]
    return list(zip(values[0::2], values[1::2]))


def main():
    lines = subprocess.run(sys.argv[1:], check=True, capture_output=True, text=True).stdout.splitlines()
    failures, shared_count = [], 0
    polygon_count, disc_count = 0, 0
    for line in lines:
        pose, _, result = line[2:].partition("|")
        shared, overlap, cx, cy = result.split()
        shared, overlap, cx, cy = shared == "1", float(overlap), float(cx), float(cy)
        if line.startswith("q "):
            disc_count += 1
            check_disc_polygon(line, pose, shared, overlap, cx, cy, failures)
            continue
        if line.startswith("p "):
            polygon_count += 1
            check_polygons(line, pose, shared, overlap, cx, cy, failures)
            continue
        r1, x1, y1, r2, x2, y2 = map(float, pose.split())
        d = math.hypot(x2 - x1, y2 - y1)
        want = lens(r1, r2, d)
        if abs(d - (r1 + r2)) > 1e-9 * (r1 + r2) and shared != (d < r1 + r2):
            failures.append(f"{line}: verdict {shared}, centres {d} apart")
        if not shared:
            continue
        shared_count += 1
        if abs(overlap - want) > 1e-9 * want + 1e-12 * min(r1, r2) ** 2:
            failures.append(f"{line}: area {overlap}, lens formula {want}")
        if not (math.isfinite(cx) and math.isfinite(cy)):
            failures.append(f"{line}: centroid ({cx}, {cy}) not finite")
            continue
        region = Point(x1, y1).buffer(r1, 256).intersection(Point(x2, y2).buffer(r2, 256))
        scale = max(r1, r2)
        if region.area > 1e-6 * scale * scale:
            if abs(region.area - overlap) > 1e-4 * scale * scale:
                failures.append(f"{line}: area {overlap}, shapely {region.area}")
            if math.hypot(region.centroid.x - cx, region.centroid.y - cy) > 1e-4 * scale:
                failures.append(f"{line}: centroid ({cx}, {cy}), shapely ({region.centroid.x}, {region.centroid.y})")
    print("checked", len(lines) - polygon_count - disc_count, "circle pairs,", shared_count, "sharing,", polygon_count,
          "polygon pairs and", disc_count, "circle-polygon pairs")
    for failure in failures[:30]:
        print(failure)
    if failures or shared_count < 500 or polygon_count < 1000 or disc_count < 1000:
        print(f"{len(failures)} failures")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
