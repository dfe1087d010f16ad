#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address sanitizer into build-fuzz, and
# runs each one for a bounded time (FUZZ_SECONDS, default 60). Exits non-zero on the first
# crash, leak or hang found; the failing input is left in build-fuzz/findings/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
SANITIZE="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$SANITIZE" -DCMAKE_CXX_FLAGS="$SANITIZE" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DHOG_FUZZ=ON -DHOG_BUILD_BENCH=OFF -DHOG_WERROR=ON >/dev/null

mapfile -t TARGETS < <(cd "$ROOT/tests/fuzz" && ls ./*.cpp | sed 's|^\./||; s|\.cpp$||')
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}" --target "${TARGETS[@]/#/fuzz_}"

# Seeds: valid packed files made by the game's own packer and their manifests, so the fuzzer
# starts past the zip directory and the digests; the structure-aware mutator in the packed-file
# target takes it from there. The packer of the normal build is used when there is one.
CORPUS="$BUILD/corpus"
rm -rf "$CORPUS"
mkdir -p "$CORPUS/PackedFileFuzz" "$CORPUS/PackedManifestFuzz" "$CORPUS/ContentLoaderFuzz" "$CORPUS/ReceiptFuzz" "$BUILD/findings"
# A genuine receipt of the development store seeds the receipt verifier's run.
python3 "$ROOT/tools/receipts/receipts.py" sign "$ROOT/tools/receipts/test_store_key.hex" \
  com.inkwell.hiddencases com.inkwell.hiddencases.buy3000 T-seed > "$CORPUS/ReceiptFuzz/genuine.txt" || true
PACK="${PACK:-$ROOT/build/tools/pack}"
if [ ! -x "$PACK" ]; then
  cmake --build "$BUILD" -j"${JOBS:-$(nproc)}" --target pack
  PACK="$BUILD/tools/pack"
fi
SEEDS="$BUILD/pack-seeds"
rm -rf "$SEEDS"
mkdir -p "$SEEDS/sources" "$SEEDS/packed"
# The packer's test chapter under a few chapter numbers, with and without its sounds.
for n in 4 5 6; do
  cp -r "$ROOT/tests/data/tools/pack/part_1_chapter_4" "$SEEDS/sources/part_1_chapter_$n"
  if [ "$n" != 4 ]; then
    mv "$SEEDS/sources/part_1_chapter_$n/Chapter_4.template.json" "$SEEDS/sources/part_1_chapter_$n/Chapter_$n.template.json"
  fi
done
rm -rf "$SEEDS/sources/part_1_chapter_6/sounds"
"$PACK" --out "$SEEDS/packed" --all "$SEEDS/sources" >/dev/null
# Whatever the build packed for the content server too.
if [ -d "$ROOT/build/server/downloadable_files_v1" ]; then
  find "$ROOT/build/server/downloadable_files_v1" -maxdepth 1 -type f -size -4M -exec cp {} "$SEEDS/packed/" \;
fi
python3 - "$SEEDS/packed" "$CORPUS" <<'PY'
import pathlib, sys, zipfile
packed, corpus = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
for n, pack in enumerate(sorted(p for p in packed.iterdir() if p.is_file())):
    (corpus / "PackedFileFuzz" / ("packed-%s" % pack.name)).write_bytes(pack.read_bytes())
    with zipfile.ZipFile(pack) as z:
        (corpus / "PackedManifestFuzz" / ("packed-%s.json" % pack.name)).write_bytes(z.read("manifest.json"))
PY
# The content fixtures of the tests seed the content loader's run.
find "$ROOT/tests/data/content" -name '*.json' -exec cp {} "$CORPUS/ContentLoaderFuzz/" \; 2>/dev/null || true
python3 - "$CORPUS" <<'PY'
import hashlib, io, json, sys, zipfile
corpus = sys.argv[1]
sets = [
    {"Chapter_1.json": b'{"name":"Chapter_1"}', "resources/Clues/Old Key.json": b'{"word":"Old Key"}'},
    {"a": b"", "b/c.bin": bytes(range(256)) * 4},
    {"x.txt": b"hello"},
]
for n, files in enumerate(sets):
    manifest = {"format": 1, "name": "Chapter_%d" % n, "entries": [
        {"path": p, "size": len(b), "sha256": hashlib.sha256(b).hexdigest()} for p, b in files.items()]}
    text = json.dumps(manifest).encode()
    with open("%s/PackedManifestFuzz/seed%d.json" % (corpus, n), "wb") as f:
        f.write(text)
    for method in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED):
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w", method) as z:
            for p, b in files.items():
                z.writestr(p, b)
            z.writestr("manifest.json", text)
        with open("%s/PackedFileFuzz/seed%d-%d.zip" % (corpus, n, method), "wb") as f:
            f.write(out.getvalue())
PY

status=0
for t in "${TARGETS[@]}"; do
  echo "fuzz: $t for ${SECONDS_EACH}s"
  DICT=()
  if [ -f "$ROOT/tests/fuzz/$t.dict" ]; then DICT=(-dict="$ROOT/tests/fuzz/$t.dict"); fi
  if ! "$BUILD/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 "${DICT[@]}" \
      -artifact_prefix="$BUILD/findings/$t-" -print_final_stats=1 "$CORPUS/$t" 2>"$BUILD/findings/$t.log"; then
    echo "fuzz: $t found a problem; see $BUILD/findings/$t.log"
    tail -n 40 "$BUILD/findings/$t.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$BUILD/findings/$t.log" | sed "s/^/fuzz: $t /"
    grep -E "^#[0-9]+.*DONE" "$BUILD/findings/$t.log" | sed "s/^/fuzz: $t /"
  fi
done
exit $status
