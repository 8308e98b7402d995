// SHA-256 from Debian's nettle: it uses the processor's SHA instructions where there are
// some, and the start-up hashes the whole program file on every run.
#include <nettle/sha2.h>

#include "platform/integrity.h"

std::array<uint8_t, 32> Sha256Of(const Sha256Reader& read) {
  sha256_ctx context;
  sha256_init(&context);
  uint8_t buffer[65536];
  for (size_t got; (got = read(buffer, sizeof buffer)) > 0;) sha256_update(&context, got, buffer);
  std::array<uint8_t, 32> digest;
  sha256_digest(&context, digest.size(), digest.data());
  return digest;
}
