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
cmake --build "$BUILD" -j"$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

# Seeds: small valid packed files and manifests, so the fuzzer starts past the zip directory.
CORPUS="$BUILD/corpus"
rm -rf "$CORPUS"
mkdir -p "$CORPUS/PackedFileFuzz" "$CORPUS/PackedManifestFuzz" "$CORPUS/ContentLoaderFuzz" "$BUILD/findings"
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
  if ! "$BUILD/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$BUILD/findings/$t-" -print_final_stats=1 "$CORPUS/$t" 2>"$BUILD/findings/$t.log"; then
    echo "fuzz: $t found a problem; see $BUILD/findings/$t.log"
    tail -n 40 "$BUILD/findings/$t.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$BUILD/findings/$t.log" | sed "s/^/fuzz: $t /"
  fi
done
exit $status
