// Standard digests, Base64 and AES-CBC for the rest of the game, over OpenSSL's libcrypto; only
// the buffer and line-break rules are the game's own.
#pragma once

#include <cstddef>

class ZvCrypto {
  public:
    /// The 16-byte MD5 digest of `length` bytes.
    static void MD5(const void* data, int length, unsigned char* digest);
    /// The first `digestLength` (at most 20) bytes of SHA-1 over data1 followed by data2.
    static void sha1(const void* data1, int length1, const void* data2, int length2,
                     unsigned char* digest, int digestLength);
    /// Base64 with a line break after every 72 characters and one at the end. `out` is zeroed and
    /// gets at most outSize - 1 characters; returns the number copied.
    static int encodeBase64(const void* data, int length, char* out, int outSize);
    /// Decodes a zero-terminated text, skipping characters outside the alphabet. `out` is zeroed
    /// and gets at most outSize - 1 bytes; returns the number copied.
    static int decodeBase64(const char* text, void* out, int outSize);
    /// AES-CBC with PKCS#7 padding: writes (length / 16 + 1) * 16 bytes to `dst`. The key is 16,
    /// 24 or 32 bytes, the initialisation vector 16. Returns the bytes written, 0 on failure.
    static int encodeAESWithCBC(const void* src, int length, unsigned char* dst, const void* key,
                                int keyLength, const void* iv);
    static int encodeAESWithCBCS(const void* src, int length, char* dst, const void* key,
                                 int keyLength, const void* iv);
};
