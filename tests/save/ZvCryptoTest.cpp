/*
 * Checks the digests, the Base64 coder and the AES encoder against known answers. The hex helpers
 * turn raw bytes into text and back, so that expected values can be written as literals. The
 * Base64 tests also pin down the line breaks, the small-buffer limits and the treatment of
 * padding, and a round trip shows that the decoder undoes what the encoder wrote.
 */
#include "save/ZvCrypto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The high four bits come first and each byte gives exactly two characters, so 0x0a becomes "0a"
// and a 16-byte digest 32 characters.
std::string hex(const unsigned char* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// The bound i + 1 drops an odd last character instead of reading half a pair. Text that is not
// hexadecimal makes std::stoi throw.
std::vector<unsigned char> unhex(const std::string& text) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

TEST(Crypto, Md5MatchesThePublishedVectors) {
    struct {
        const char* text;
        const char* digest;
    } cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                 {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                 {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}};
    for (const auto& c : cases) {
        unsigned char digest[16];
        ZvCrypto::MD5(c.text, static_cast<int>(std::strlen(c.text)), digest);
        EXPECT_EQ(hex(digest, 16), c.digest) << c.text;
    }
}

TEST(Crypto, Sha1JoinsBothPartsAndCutsTheDigest) {
    unsigned char digest[20] = {};
    ZvCrypto::sha1("ab", 2, "c", 1, digest, 20);
    EXPECT_EQ(hex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
    unsigned char shortDigest[8] = {};
    // Only four bytes are asked for, so the other four must keep the zeros the array started with.
    ZvCrypto::sha1("abc", 3, nullptr, 0, shortDigest, 4);
    EXPECT_EQ(hex(shortDigest, 8), "a9993e3600000000");
}

TEST(Crypto, Base64BreaksLinesEvery72Characters) {
    std::string data(60, 'M');
    char out[128];
    // 60 bytes make 80 characters. One break follows the 72nd and one ends the remaining 8, hence
    // 82, with the closing zero not counted.
    int written = ZvCrypto::encodeBase64(data.data(), 60, out, sizeof out);
    std::string text(out);
    EXPECT_EQ(written, 82);
    ASSERT_EQ(text.size(), 82u);
    EXPECT_EQ(text[72], '\n');
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), 72u);

    char small[5];
    // Five bytes hold one group of four characters and the closing zero, so the second group is
    // left out whole, and so is the line break.
    EXPECT_EQ(ZvCrypto::encodeBase64("foobar", 6, small, sizeof small), 4);
    EXPECT_STREQ(small, "Zm9v");
    EXPECT_EQ(ZvCrypto::encodeBase64("fo", 2, out, sizeof out), 5);
    EXPECT_STREQ(out, "Zm8=\n");
}

TEST(Crypto, Base64DecodeSkipsForeignCharactersAndPadding) {
    unsigned char out[64];
    int size = ZvCrypto::decodeBase64("Zm9v\nYmFy\n", out, sizeof out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(size)), "foobar");
    size = ZvCrypto::decodeBase64("Zm8=", out, sizeof out);
    EXPECT_EQ(size, 2);
    // The first decode left an 'o' here, so the zero shows that the second one ended its own
    // output.
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(ZvCrypto::decodeBase64("Zm9vYmFy", out, 4), 3);  // at most outSize - 1

    std::string data(200, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        // The product wraps past 255, so the data holds zero bytes and bytes with the top bit set.
        data[i] = static_cast<char>(i * 7);
    }
    char encoded[400];
    ZvCrypto::encodeBase64(data.data(), 200, encoded, sizeof encoded);
    unsigned char decoded[256];
    ASSERT_EQ(ZvCrypto::decodeBase64(encoded, decoded, sizeof decoded), 200);
    EXPECT_EQ(std::memcmp(decoded, data.data(), 200), 0);
}

TEST(Crypto, Base64PaddingEndsAGroupAndAnUnpaddedTailIsKept) {
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"Zm8=Zm8=", "fofo"},  // two texts one after the other: no zero byte between them
        {"Zg==Zm9v", "ffoo"}, {"Zm8", "fo"},     // the padding left off
        {"Zm9vYg", "foob"},   {"Zm9vY", "foo"},  // one character alone holds no whole byte
        {"====", ""},         {"", ""},
    };
    for (const Case& c : cases) {
        unsigned char out[64];
        int size = ZvCrypto::decodeBase64(c.text, out, sizeof out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(size)), c.bytes)
            << c.text;
    }
}

TEST(Crypto, AesCbcPadsAWholeBlockAfterFullBlocks) {
    // The first block of the published CBC-AES128 example, then one block of padding.
    std::vector<unsigned char> key = unhex("2b7e151628aed2a6abf7158809cf4f3c");
    std::vector<unsigned char> iv = unhex("000102030405060708090a0b0c0d0e0f");
    std::vector<unsigned char> plain = unhex("6bc1bee22e409f96e93d7e117393172a");
    unsigned char cipher[48] = {};
    EXPECT_EQ(ZvCrypto::encodeAESWithCBC(plain.data(), 16, cipher, key.data(), 16, iv.data()), 32);
    EXPECT_EQ(hex(cipher, 16), "7649abac8119b246cee98e9b12e9197d");

    char shortCipher[16];
    EXPECT_EQ(ZvCrypto::encodeAESWithCBCS("abc", 3, shortCipher, key.data(), 16, iv.data()), 16);
    // A 15-byte key is refused with 0, where a 16-byte key gave 32.
    EXPECT_EQ(ZvCrypto::encodeAESWithCBC(plain.data(), 16, cipher, key.data(), 15, iv.data()), 0);
}

}  // namespace
