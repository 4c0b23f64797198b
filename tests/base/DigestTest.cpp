/*
 * Checks MD5, Base64 and CRC-32 against published vectors, and also that input may arrive in
 * pieces, that output fits the announced buffer sizes and that a foreign byte ends decoding.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "base/digest/Base64.h"
#include "base/digest/Crc32.h"
#include "base/digest/Md5.h"

namespace {

// The digest of the text fed in pieces, as lower-case hex. An empty text never reaches MD5Update,
// so Init followed directly by Final must work.
std::string Md5InPieces(std::string_view text, size_t pieceSize) {
    MD5_CTX context;
    MD5Init(&context);
    for (size_t at = 0; at < text.size(); at += pieceSize)
        MD5Update(&context, &text[at], static_cast<unsigned>(std::min(pieceSize, text.size() - at)));
    unsigned char digest[16];
    MD5Final(digest, &context);
    char hex[33];
    // Each call writes two digits and a terminator that the next call overwrites; the last one
    // lands in hex[32], hence 33 bytes.
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

}  // namespace

TEST(Digest, Md5GivesTheVectorsOfRfc1321) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // From md5sum: the lengths at which the padding just fits, and just does not.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    };
    for (const auto& [text, digest] : cases) {
        // Pieces of 7 straddle the 64-byte blocks, and 100 passes even the longest text, 80 bytes,
        // in one go. With 55 bytes the marker byte and the 8-byte length just fill a block (55 + 1
        // + 8 = 64); 56 bytes need a second one.
        for (const size_t pieceSize : {1, 7, 100}) EXPECT_EQ(Md5InPieces(text, pieceSize), digest) << text;
    }
}

TEST(Digest, Base64GivesTheVectorsOfRfc4648) {
    const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"\xfb\xff\xbf", "+/+/"}};
    for (const auto& [data, text] : cases) {
        const auto length = static_cast<int>(data.size());
        std::vector<char> encoded(Base64encode_len(length), '?');
        // The returned length includes the terminator: "foo" gives four characters and 5.
        EXPECT_EQ(Base64encode(encoded.data(), data.data(), length), std::ssize(encoded));
        EXPECT_EQ(encoded.data(), text);

        // The byte \303 is outside the alphabet, so decoding must stop there and ignore the valid
        // group after it. The decoded length, unlike the encoded one, leaves out the terminator.
        const std::string followed = text + "\303Zm9v";
        std::vector<char> decoded(Base64decode_len(followed.c_str()), '?');
        EXPECT_EQ(Base64decode(decoded.data(), followed.c_str()), length);
        EXPECT_EQ(decoded.data(), data);
    }
}

TEST(Digest, Crc32ContinuesAtAnyPoint) {
    const char text[] = "The quick brown fox jumps over the lazy dog";
    // `sizeof text` counts the terminator, so split runs from 0 to 43 and both the first and the
    // second part are empty once. The first result is the start value of the second call.
    for (unsigned split = 0; split < sizeof text; ++split)
        EXPECT_EQ(crc32_nn(crc32_nn(0, text, split), text + split, sizeof text - 1 - split), 0x414FA339u);
    EXPECT_EQ(crc32_nn(0, "123456789", 9), 0xCBF43926u);
    // With length 0 the start value comes back and the null pointer is not read.
    EXPECT_EQ(crc32_nn(0, nullptr, 0), 0u);
}
