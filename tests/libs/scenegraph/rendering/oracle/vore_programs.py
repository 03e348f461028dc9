#!/usr/bin/env python3
# The "vore" lines of vore_assembly.out: voreasm's bytes, as hex, for each program of the test's
# PROGRAMS table (read from vore_assembly.ls, so that both assemble the very same texts).
# Run: python3 oracle/vore_programs.py build/tools/voreasm/voreasm
import json, os, re, subprocess, sys, tempfile

voreasm = sys.argv[1]
here = os.path.dirname(os.path.abspath(__file__))
source = open(os.path.join(here, '..', 'vore_assembly.ls')).read()
table = source[source.index('PROGRAMS:Array'):source.index('];', source.index('PROGRAMS:Array'))]
entries = re.findall(r'\["(vertex|fragment)", (\d+), ("(?:[^"\\]|\\.)*")\]', table)
with tempfile.TemporaryDirectory() as tmp:
    for i, (mode, version, text) in enumerate(entries):
        src, out = os.path.join(tmp, 'in.txt'), os.path.join(tmp, 'out.vore')
        open(src, 'w').write(json.loads(text))
        subprocess.run([voreasm, 'asm', mode, version, src, out], check=True)
        print('vore', i, open(out, 'rb').read().hex())
