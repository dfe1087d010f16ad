"""Runs the picture tools: rsvg-convert for SVG, ImageMagick for trims, pages and blurs."""

import concurrent.futures
import os
import subprocess
from xml.etree import ElementTree

# PNG chunks that would make two builds of the same picture differ.
PNG_STABLE = ["-strip", "-define", "png:exclude-chunks=date,time,tIME"]


def run(args):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{args[0]} failed ({done.returncode}): {' '.join(args)}\n{done.stderr.strip()}")
    return done.stdout


def svg_size(path):
    """The SVG's own pixel size from its root width/height (or viewBox when they are absent)."""
    for _, element in ElementTree.iterparse(str(path), events=("start",)):
        width, height = element.get("width"), element.get("height")
        box = (element.get("viewBox") or "").replace(",", " ").split()
        try:
            if width and height:
                return _pixels(width), _pixels(height)
            if len(box) == 4:
                return round(float(box[2])), round(float(box[3]))
        except ValueError:
            pass
        raise ValueError(f"{path}: the root element needs width/height in px or a viewBox")
    raise ValueError(f"{path}: not an SVG document")


def _pixels(value):
    value = value.strip()
    if value.endswith("px"):
        value = value[:-2]
    return round(float(value))


def parallel(function, items):
    """Calls function on every item, as many at once as there are cores; re-raises the first error."""
    # The cores this process may use, which a CI runner or taskset can make fewer than the machine's.
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)
    workers = max(1, cores)
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        return list(pool.map(function, items))


def rasterize(jobs):
    """Renders [(svg, png, width, height)] in parallel; width/height are exact output sizes."""
    def one(job):
        svg, png, w, h = job
        run(["rsvg-convert", "--format=png", "-w", str(w), "-h", str(h), "-o", str(png), str(svg)])
    parallel(one, jobs)


def sizes_and_trims(pngs):
    """[(width, height, trim geometry)] of the PNGs, read in batches by one identify each."""
    results = []
    batch = 200
    for start in range(0, len(pngs), batch):
        chunk = [str(p) for p in pngs[start:start + batch]]
        out = run(["identify", "-format", "%w %h %@\n"] + chunk)
        lines = [line for line in out.splitlines() if line.strip()]
        if len(lines) != len(chunk):
            raise RuntimeError(f"identify answered {len(lines)} lines for {len(chunk)} pictures")
        for line in lines:
            w, h, geometry = line.split()
            results.append((int(w), int(h), geometry))
    return results


def compose(page_png, size, placements):
    """Writes one page: [(png, crop box (x, y, w, h), destination (x, y))] over transparency."""
    args = ["convert", "-size", f"{size[0]}x{size[1]}", "xc:none"]
    for png, (cx, cy, cw, ch), (dx, dy) in placements:
        args += ["(", str(png), "-crop", f"{cw}x{ch}+{cx}+{cy}", "+repage", ")",
                 "-geometry", f"+{dx}+{dy}", "-composite"]
    args += PNG_STABLE + [f"PNG32:{page_png}"]
    run(args)


def blurred(source_png, out_png, size, sigma, darken):
    """A softened, optionally darkened copy of a picture at the given size."""
    args = ["convert", str(source_png), "-resize", f"{size[0]}x{size[1]}!", "-blur", f"0x{sigma}"]
    if darken > 0:
        args += ["-fill", "black", "-colorize", f"{int(round(darken * 100))}%"]
    args += PNG_STABLE + [f"PNG32:{out_png}"]
    run(args)


def opaque(pngs):
    """[bool] for the PNGs: whether every pixel of each is fully opaque."""
    return parallel(lambda png: run(["identify", "-format", "%[opaque]", str(png)]).strip().lower() == "true", pngs)


# The game's fast page format: this header, then the page's pixels as rows from the top in the
# order blue, green, red, alpha, compressed as zstd frames of whole rows. It decodes several times faster
# than PNG, straight into the picture the game draws from.
FAST_PAGE_MAGIC = b"HOGZPX1\0"


# Rows in each compressed band of a fast page at most; a page shorter than four such bands is cut
# into four, so the game's decoding threads share even a short page.
FAST_PAGE_BAND_ROWS = 256
FAST_PAGE_MIN_BANDS = 4


def band_rows(height):
    """Rows in each band of a fast page of this height (the last band may hold fewer)."""
    return max(1, min(FAST_PAGE_BAND_ROWS, -(-height // FAST_PAGE_MIN_BANDS)))


def fast_page(png, out):
    """Writes the PNG's pixels as a fast page next to it."""
    done = subprocess.run(["convert", str(png), "-depth", "8", "BGRA:-"], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError(f"convert failed on {png}: {done.stderr.decode(errors='replace').strip()}")
    size = run(["identify", "-format", "%w %h", str(png)]).split()
    width, height = int(size[0]), int(size[1])
    if len(done.stdout) != width * height * 4:
        raise RuntimeError(f"{png}: {len(done.stdout)} bytes of pixels for {width}x{height}")
    # One frame per band of rows, so the game can decode the bands side by side; each frame
    # records its size, so the game can check it before it decodes.
    row = width * 4
    frames = []
    rows = band_rows(height)
    for top in range(0, height, rows):
        band = done.stdout[top * row:min(height, top + rows) * row]
        packed = subprocess.run(["zstd", "-q", "-9", f"--stream-size={len(band)}", "-c", "-"], input=band,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if packed.returncode != 0:
            raise RuntimeError(f"zstd failed on {png}: {packed.stderr.decode(errors='replace').strip()}")
        frames.append(packed.stdout)
    header = FAST_PAGE_MAGIC + width.to_bytes(4, "little") + height.to_bytes(4, "little")
    with open(out, "wb") as f:
        f.write(header + b"".join(frames))


def crop(source_png, out_png, box):
    x, y, w, h = box
    run(["convert", str(source_png), "-crop", f"{w}x{h}+{x}+{y}", "+repage"] + PNG_STABLE + [f"PNG32:{out_png}"])
