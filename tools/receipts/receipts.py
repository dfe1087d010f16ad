#!/usr/bin/env python3
"""The store side of purchase receipts: makes Ed25519 key pairs and signs receipts.

The game only verifies, with the public key in its build settings ("receiptKey"); the private
key stays here, with the store (for development: the desktop store and this tool). Receipts are
"<payload in hex>.<signature in hex>", the payload a JSON record of the application, the product
and the transaction. Uses the openssl command (Debian's openssl package).

  receipts.py new-key                        prints {"privateKey": ..., "publicKey": ...}
  receipts.py public-key KEYFILE             prints the public key of a private key file
  receipts.py sign KEYFILE APP PRODUCT TXN   prints a signed receipt
"""
import json
import os
import subprocess
import sys
import tempfile

# PKCS#8 and SubjectPublicKeyInfo headers of an Ed25519 key, before its 32 bytes.
PRIVATE_PREFIX = bytes.fromhex("302e020100300506032b657004220420")
PUBLIC_PREFIX = bytes.fromhex("302a300506032b6570032100")


def openssl(args, data=None):
    return subprocess.run(["openssl"] + args, input=data, capture_output=True, check=True).stdout


def read_key(path):
    with open(path) as f:
        seed = bytes.fromhex(f.read().strip())
    if len(seed) != 32:
        sys.exit(f"{path}: not a 32-byte key in hex")
    return seed


def with_der_key(seed, action):
    with tempfile.TemporaryDirectory() as folder:
        der = os.path.join(folder, "key.der")
        with open(der, "wb") as f:
            f.write(PRIVATE_PREFIX + seed)
        return action(der)


def public_key(seed):
    out = with_der_key(seed, lambda der: openssl(["pkey", "-inform", "DER", "-in", der, "-pubout", "-outform", "DER"]))
    if not out.startswith(PUBLIC_PREFIX):
        sys.exit("openssl gave an unexpected public key")
    return out[len(PUBLIC_PREFIX):].hex()


def sign(seed, app, product, transaction):
    # The same compact JSON the game's store side writes.
    payload = json.dumps({"appId": app, "productId": product, "transactionId": transaction}, separators=(",", ":")).encode()
    def run(der):
        with tempfile.NamedTemporaryFile() as message:
            message.write(payload)
            message.flush()
            return openssl(["pkeyutl", "-sign", "-rawin", "-keyform", "DER", "-inkey", der, "-in", message.name])
    signature = with_der_key(seed, run)
    return payload.hex() + "." + signature.hex()


def main(argv):
    if len(argv) == 2 and argv[1] == "new-key":
        seed = os.urandom(32)
        print(json.dumps({"privateKey": seed.hex(), "publicKey": public_key(seed)}))
    elif len(argv) == 3 and argv[1] == "public-key":
        print(public_key(read_key(argv[2])))
    elif len(argv) == 6 and argv[1] == "sign":
        print(sign(read_key(argv[2]), argv[3], argv[4], argv[5]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
