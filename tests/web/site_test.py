"""The built site: what a browser downloads on a first visit, gzip-compressed
as a server's default level does it, fits in 60 KB (the install icons, which
a browser fetches only to install the page, and the about page, fetched only
when the credit is followed, aside); and the archive holds the site as it is,
file for file.

Usage: python3 site_test.py SITE ARCHIVE
"""
import gzip
import json
import sys
import tarfile
from pathlib import Path

BUDGET = 60_000  # bytes, all files together

site, archive = Path(sys.argv[1]), Path(sys.argv[2])
failures = []

files = sorted(p for p in site.iterdir() if p.is_file())
manifest = json.loads((site / "yuanfen.webmanifest").read_text(encoding="utf-8"))
not_first = {icon["src"] for icon in manifest["icons"] if icon["type"] == "image/png"} | {"about.html"}
sizes = {p.name: len(gzip.compress(p.read_bytes(), compresslevel=6, mtime=0)) for p in files}
total = sum(size for name, size in sizes.items() if name not in not_first)
for name, size in sizes.items():
    print(f"{name}: {size} bytes gzip-compressed{' (not on a first visit)' if name in not_first else ''}")
print(f"total: {total} bytes gzip-compressed, budget {BUDGET}")
if "index.html" not in sizes:
    failures.append(f"no index.html in {site}")
if total > BUDGET:
    failures.append(f"the site takes {total} bytes gzip-compressed, over its budget of {BUDGET}")

with tarfile.open(archive) as tar:
    packed = {m.name: tar.extractfile(m).read() for m in tar.getmembers() if m.isfile()}
unpacked = {p.name: p.read_bytes() for p in files}
if packed.keys() != unpacked.keys():
    failures.append(f"the archive holds {sorted(packed)}, the site {sorted(unpacked)}")
for name in sorted(packed.keys() & unpacked.keys()):
    if packed[name] != unpacked[name]:
        failures.append(f"{name} in the archive differs from the site's")

for failure in failures:
    print("FAILED:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
