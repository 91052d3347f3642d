/*
 * Wraps libcrypto calls for digests, Base64 and AES-CBC behind plain pointers and lengths. Both
 * Base64 directions build their whole result in memory and hand it to copyBounded, which cuts it
 * to the caller's buffer. The digest and AES functions write straight to the caller's memory
 * without knowing its size, so the caller must provide enough room.
 */
#include "save/ZvCrypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A multiple of four, so a line break never splits a Base64 group.
constexpr int BASE64_LINE = 72;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The length is in bytes; null for any other size is what makes encodeAESWithCBC return 0.
const EVP_CIPHER* aesCbcForKey(int keyLength) {
    switch (keyLength) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

// Copies at most outSize - 1 bytes into the zeroed buffer; returns how many.
int copyBounded(const void* from, size_t size, void* out, int outSize) {
    if (!out || outSize <= 0) {
        return 0;
    }
    // Zeroing everything and holding back one byte leaves the result zero-terminated even when
    // cut: ten bytes into an outSize of 5 copy four. The cut shows only in the returned count.
    std::memset(out, 0, static_cast<size_t>(outSize));
    size_t copied = std::min(size, static_cast<size_t>(outSize - 1));
    if (copied > 0) {
        std::memcpy(out, from, copied);
    }
    return static_cast<int>(copied);
}

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

}  // namespace

void ZvCrypto::MD5(const void* data, int length, unsigned char* digest) {
    unsigned int size = 0;
    // A negative length counts as zero and gives the digest of empty input.
    EVP_Digest(data, static_cast<size_t>(std::max(length, 0)), digest, &size, EVP_md5(), nullptr);
}

void ZvCrypto::sha1(const void* data1, int length1, const void* data2, int length2,
                    unsigned char* digest, int digestLength) {
    unsigned char full[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr);
    if (data1 && length1 > 0) {
        EVP_DigestUpdate(context.get(), data1, static_cast<size_t>(length1));
    }
    if (data2 && length2 > 0) {
        EVP_DigestUpdate(context.get(), data2, static_cast<size_t>(length2));
    }
    EVP_DigestFinal_ex(context.get(), full, &size);
    // SHA-1 yields 20 bytes, so it is finished in a local buffer first and a shorter request takes
    // its beginning. A request above 20 leaves the rest of digest untouched.
    std::memcpy(digest, full, static_cast<size_t>(std::clamp(digestLength, 0, 20)));
}

int ZvCrypto::encodeBase64(const void* data, int length, char* out, int outSize) {
    int size = std::max(length, 0);
    // Each started group of three bytes becomes four characters: 10 bytes give 4 * 4 = 16.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string encoded(static_cast<size_t>(4 * ((size + 2) / 3)), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                  static_cast<const unsigned char*>(data), size);
    encoded.resize(static_cast<size_t>(written));
    std::string lines;
    // 54 bytes make 72 characters and one line; 55 make 76, so a second line of four follows.
    for (size_t at = 0; at < encoded.size(); at += BASE64_LINE) {
        lines.append(encoded, at, BASE64_LINE);
        lines.push_back('\n');
    }
    // Empty input skips the loop, yet still yields one line break.
    if (encoded.empty()) {
        lines.push_back('\n');
    }
    return copyBounded(lines.data(), lines.size(), out, outSize);
}

int ZvCrypto::decodeBase64(const char* text, void* out, int outSize) {
    // "=" closes a group of data characters: each group decodes on its own, its unpadded tail
    // of two or three characters giving one or two bytes (a single left-over character holds
    // no whole byte). So padding never turns into zero bytes, and a missing one loses nothing.
    std::vector<unsigned char> bytes;
    std::string group;
    auto decodeGroup = [&bytes, &group] {
        // Taken before padding is added: 2 characters give 1 byte, 3 give 2, 4 give 3. With 5 it
        // is still 3, matching the lone character dropped below.
        size_t dataBytes = group.size() * 3 / 4;
        if (group.size() % 4 == 1) {
            group.pop_back();
        }
        // The outer remainder keeps a complete group from gaining four needless "=".
        group.append((4 - group.size() % 4) % 4, '=');
        std::vector<unsigned char> decoded(group.size() / 4 * 3 + 1);
        if (!group.empty() &&
            EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(group.data()),
                            static_cast<int>(group.size())) >= 0) {
            // EVP_DecodeBlock turns padding into zero bytes and counts them, so only dataBytes are
            // kept.
            bytes.insert(bytes.end(), decoded.begin(),
                         decoded.begin() + static_cast<std::ptrdiff_t>(dataBytes));
        }
        group.clear();
    };
    for (const char* c = text; c && *c; ++c) {
        if (*c == '=') {
            decodeGroup();
        } else if (isBase64Char(*c)) {
            group += *c;
        }
    }
    // Decodes what follows the last "="; after closing padding the group is empty and adds
    // nothing.
    decodeGroup();
    return copyBounded(bytes.data(), bytes.size(), out, outSize);
}

int ZvCrypto::encodeAESWithCBC(const void* src, int length, unsigned char* dst, const void* key,
                               int keyLength, const void* iv) {
    const EVP_CIPHER* cipher = aesCbcForKey(keyLength);
    if (!cipher || length < 0) {
        return 0;
    }
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int tail = 0;
    // Update writes whole blocks and Final the padded last one: 20 bytes give 16 + 16 = 32, and 16
    // bytes also give 32. The chain stops at the first failure, when dst may already hold some
    // output despite the returned 0.
    bool ok =
        EVP_EncryptInit_ex(context.get(), cipher, nullptr, static_cast<const unsigned char*>(key),
                           static_cast<const unsigned char*>(iv)) == 1 &&
        EVP_EncryptUpdate(context.get(), dst, &written, static_cast<const unsigned char*>(src),
                          length) == 1 &&
        EVP_EncryptFinal_ex(context.get(), dst + written, &tail) == 1;
    return ok ? written + tail : 0;
}

// The result is binary with no zero added, so its length is the returned count, not strlen.
int ZvCrypto::encodeAESWithCBCS(const void* src, int length, char* dst, const void* key,
                                int keyLength, const void* iv) {
    return encodeAESWithCBC(src, length, reinterpret_cast<unsigned char*>(dst), key, keyLength, iv);
}
