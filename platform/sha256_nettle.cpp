// SHA-256 from Debian's nettle: it uses the processor's SHA instructions where there are
// some, and the start-up hashes the whole program file on every run.
#include <nettle/sha2.h>

#include "platform/integrity.h"

std::array<uint8_t, 32> Sha256(const uint8_t* data, size_t size) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, size, data);
  std::array<uint8_t, 32> digest;
  sha256_digest(&context, digest.size(), digest.data());
  return digest;
}
