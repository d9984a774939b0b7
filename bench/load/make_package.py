#!/usr/bin/env python3
"""Writes a generated package of about 3 MB of text in 15 entries, for when
the real dictionary package is not built: make_package.py DIR PASSWORD"""
import os, random, subprocess, sys

out, password = sys.argv[1], sys.argv[2]
random.seed(7)
os.makedirs(out, exist_ok=True)
cjk = [chr(c) for c in range(0x4E00, 0x9FA5)]
def run(n): return "".join(random.choice(cjk) for _ in range(n))
entries = []
store = [("%d画\r\n" % k) * 3 for k in range(300)]
entries.append("".join(store))
entries.append("".join("%s=%d\n" % (cjk[i], len(s.encode())) for i, s in enumerate(store)))
entries += ["\n".join("集合%d" % i for i in range(20)), "\n".join("语言%d" % i for i in range(20))]
entries.append("\n".join("py%d" % i for i in range(411)))
entries += ["\n".join(run(80) for _ in range(20))] * 2
for table in range(8):
    entries.append("\n".join("%d=%s" % (k, run(random.randint(5, 120))) for k in range(1, 6000)))
entries = entries[:15]
names = []
for i, text in enumerate(entries):
    name = "%02d" % i
    names.append(name)
    with open(os.path.join(out, name), "w", encoding="utf-8") as f:
        f.write(text)
pkg = os.path.join(out, "ime.7z")
if os.path.exists(pkg): os.remove(pkg)
subprocess.run(["7z", "a", "-t7z", "-mhe=on", "-p" + password, pkg] + names, cwd=out,
               check=True, stdout=subprocess.DEVNULL)
print(pkg)
