#!/usr/bin/env python3
# Writes the scene-switch benchmark's assetgen manifest: one collection "bench" of 16 picture sheets
# with their atlas texts and 1,000 animations of 20 frames of 1,000 bytes (about 20 MB of records).
import json, sys

manifest = {"collections": [{"name": "bench",
    "images": [{"name": "bench/sheet%02d" % i, "width": 512, "height": 512} for i in range(16)],
    "atlases": [{"name": "bench/sheet%02d.xml" % i, "image": "bench/sheet%02d" % i, "columns": 16, "rows": 16} for i in range(16)],
    "animations": [{"name": "bench/anim%04d" % i, "rate": 24, "frames": 20, "frameBytes": 1000} for i in range(1000)]}]}
with open(sys.argv[1], "w") as file:
    json.dump(manifest, file)
