/*
 * Hashes a fixed-width prefix and the body as one buffer, then keeps part of the digest's
 * hexadecimal text.
 */
#include "protocol/LeaderboardWire.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace leaderboard_wire {

std::string checksum(std::string_view prefix, const void* data, size_t length) {
    // The buffer starts zeroed, which pads a short prefix.
    std::vector<unsigned char> buffer(PREFIX_LENGTH + length);
    // A 3-byte prefix leaves bytes 3 to 7 zero and a 12-byte one gives its first 8, so the body
    // starts at offset 8 either way.
    std::copy_n(prefix.begin(), std::min(prefix.size(), PREFIX_LENGTH), buffer.begin());
    if (length > 0) {
        std::memcpy(buffer.data() + PREFIX_LENGTH, data, length);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_Digest(buffer.data(), buffer.size(), digest, &digestLength, EVP_md5(), nullptr);

    static const char HEX[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < digestLength; ++i) {
        text += HEX[digest[i] >> 4];
        text += HEX[digest[i] & 0x0f];
    }
    // MD5's 16 bytes make 32 digits; these 16 are bytes 4 to 11.
    return text.substr(8, 16);  // the middle half of the digest
}

}  // namespace leaderboard_wire
