#!/usr/bin/python3
# Generating again, into another directory and with another number of workers, gives the same files
# byte for byte.
import filecmp
import os
import shutil
import subprocess
import sys

from common import TOOLS, Check

c = Check(__doc__)
scratch = c.args.scratch
if not c.expect(bool(scratch), "--scratch is required"):
    c.done()
shutil.rmtree(scratch, ignore_errors=True)
subprocess.run([sys.executable, "-B", os.path.join(TOOLS, "generate_assets.py"), "--out", scratch, "--jobs", "2"],
               check=True, stdout=subprocess.DEVNULL)


def files(root):
    out = set()
    for base, _, names in os.walk(root):
        for n in names:
            out.add(os.path.relpath(os.path.join(base, n), root))
    return out


a, b = files(c.assets), files(scratch)
c.expect(a == b, "the runs made different files: %s" % sorted(a ^ b)[:10])
for rel in sorted(a & b):
    c.expect(filecmp.cmp(os.path.join(c.assets, rel), os.path.join(scratch, rel), shallow=False),
             "%s differs between two runs" % rel)
shutil.rmtree(scratch, ignore_errors=True)
c.done()
