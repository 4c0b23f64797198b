#include "net/wire/Security.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string_view>

#include "support/net/Bytes.h"

using Wire::Octets;
using Wire::Security;

namespace {

/// Bits written as text, in pieces joined in order, filled up to a byte; blanks are ignored.
Octets FromBits(std::initializer_list<std::string_view> pieces) {
    std::string bits;
    for (const auto piece : pieces)
        for (const char bit : piece)
            if (bit != ' ') bits += bit;
    std::string bytes((bits.size() + 7) / 8, '\0');
    for (size_t i = 0; i < bits.size(); ++i) bytes[i / 8] |= static_cast<char>((bits[i] == '1') << (7 - i % 8));
    return Octets(bytes);
}

Octets FromBits(std::string_view bits) {
    return FromBits({bits});
}

std::string Decode(Wire::Decompress& decompress, Octets bytes) {
    return std::string(decompress.Update(bytes).view());
}

/// Stretches of noise, repeated at all distances.
std::string Repetitive(size_t size) {
    std::mt19937 random(1);
    std::string text = "x";
    while (text.size() < size) {
        text += text.substr(random() % text.size(), random() % 70);
        for (int i = random() % 9; i > 0; --i) text += static_cast<char>(random());
    }
    return text.substr(0, size);
}

TEST(Security, HashesGiveThePublishedDigests) {
    const std::string digits = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    const struct {
        Security::Type type;
        std::string key, message;
        const char* digest;
    } cases[] = {
        // RFC 1321
        {Security::kMD5, "", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {Security::kMD5, "", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {Security::kMD5, "", digits, "57edf4a22be3c955ac49da2e2107b67a"},
        // RFC 2202
        {Security::kHMAC_MD5, std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {Security::kHMAC_MD5, "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {Security::kHMAC_MD5, std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        // FIPS 180-1
        {Security::kSHA1, "", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {Security::kSHA1, "", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {Security::kSHA1, "", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& c : cases) {
        const auto hash = Security::Create(c.type);
        hash->SetParameter(Octets(c.key));
        Octets head(c.message.substr(0, c.message.size() / 3)), tail(c.message.substr(head.size())), digest;
        hash->Update(head);
        const auto clone = hash->Clone();
        clone->Update(tail);
        EXPECT_EQ(ToHex(clone->Final(digest)), c.digest);
    }
}

TEST(Security, RC4GivesTheKeystreamsOfRfc6229) {
    const struct {
        const char* key;
        size_t offset;
        size_t piece;  // Zeros are enciphered this many at a time.
        const char* stream;
    } cases[] = {
        {"0102030405", 0, 16, "b2396305f03dc027ccc3524a0a1118a8"},
        {"0102030405", 4096, 4096, "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405", 4096, 13, "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708090a0b0c0d0e0f10", 0, 3, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {"0102030405060708090a0b0c0d0e0f10", 240, 240, "065902e4b620f6cc36c8589f66432f2b"},
        {"0102030405060708090a0b0c0d0e0f10", 240, 7, "065902e4b620f6cc36c8589f66432f2b"},
    };
    for (const auto& c : cases) {
        const auto cipher = Security::Create(Security::kARCFour);
        cipher->SetParameter(FromHex(c.key));
        std::string stream;
        const auto encipher = [&](Security& security, size_t size) {
            for (size_t done = 0; done < size; done += c.piece) {
                Octets zeros(std::string(std::min(c.piece, size - done), '\0'));
                stream += security.Update(zeros).view();
            }
        };
        encipher(*cipher, c.offset);
        encipher(*cipher->Clone(), 16);
        EXPECT_EQ(ToHex(Octets(stream.substr(c.offset))), c.stream) << c.offset << " by " << c.piece;
    }
}

TEST(Security, FiltersAreMadeByNumber) {
    for (uint32_t type = 0; type < 8; ++type) EXPECT_EQ(Security::Create(type)->GetType(), type);
    EXPECT_EQ(Security::Create(8), nullptr);

    Octets first(std::string(16, 'a')), second = first;
    EXPECT_NE(Security::Create(0)->Update(first), Security::Create(0)->Update(second));
    EXPECT_EQ(first.size(), 16u);
}

TEST(Security, CompressedAndEncryptedBytesComeBackHoweverTheyAreSplit) {
    const std::string text = Repetitive(40000);
    for (const size_t messageSize : {1000, 8192, 20000}) {
        Wire::CompressARCFourSecurity sender;
        sender.SetParameter(Octets("key"));
        std::string sent;
        for (size_t at = 0; at < text.size(); at += messageSize) {
            Octets message(text.substr(at, messageSize));
            sent += sender.Update(message).view();
        }
        EXPECT_LT(sent.size(), text.size());

        for (const size_t readSize : {1, 7, 100000}) {
            Wire::DecompressARCFourSecurity receiver;
            receiver.SetParameter(Octets("key"));
            std::string received;
            for (size_t at = 0; at < sent.size(); at += readSize) {
                Octets piece(sent.substr(at, readSize));
                received += receiver.Update(piece).view();
            }
            EXPECT_TRUE(received == text) << messageSize << " in reads of " << readSize;
        }
    }
}

TEST(Compress, WritesTheExpectedTokens) {
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},
        {"A", "01000001 1111000000"},
        {"\xff", "10 1111111 1111000000"},
        {std::string(100, 'A'), "01000001 1111 000001 111110 100011 1111000000"},
    };
    for (const auto& [text, bits] : cases) {
        Octets data(text);
        EXPECT_EQ(ToHex(Wire::Compress().Final(data)), ToHex(FromBits(bits)));
    }
}

constexpr const char* kFullHistory = "01100001 1111 000001 111111111110 111111111111";  // "a", and 8191 copies.

TEST(Decompress, ReadsHandMadeTokensAcrossAFullHistory) {
    Wire::Decompress decompress;
    // "ab", 400 more of that, a high literal, then copies from 64 and 321 bytes back.
    std::string text;
    for (int i = 0; i < 201; ++i) text += "ab";
    EXPECT_EQ(Decode(decompress, FromBits("01100001 01100010 1111 000010 11111110 10010000 10 0000001"
                                          "1110 00000000 0  110 0000000000001 10 01  1111000000")),
              text + "\x81" + "bab" + "babab");

    Wire::Decompress wrapping;
    EXPECT_EQ(Decode(wrapping, FromBits({kFullHistory, "1111000000"})), std::string(8192, 'a'));
    EXPECT_EQ(Decode(wrapping, FromBits("01100010 1111 000001 0 1111000000")), "bbbb");
    EXPECT_FALSE(wrapping.IsBroken());
}

TEST(Decompress, StopsForGoodAtAnImpossibleToken) {
    const struct {
        const char* what;
        const char* head;
        const char* tail;
        size_t delivered;
    } cases[] = {
        {"copy from before the start", "01100001 1111 000010 0", "", 1},
        {"twelve ones in a length", "01100001 1111 000001 111111111111", "", 1},
        {"copy past the end", "01100001", kFullHistory, 2},
        {"literal past the end", kFullHistory, "01100001", 8192},
    };
    for (const auto& c : cases) {
        Wire::Decompress decompress;
        EXPECT_EQ(Decode(decompress, FromBits({c.head, c.tail, "01100010 01100010 1111000000"})).size(), c.delivered)
            << c.what;
        EXPECT_TRUE(decompress.IsBroken()) << c.what;
        EXPECT_EQ(Decode(decompress, Octets("more text")), "") << c.what;
    }
}

}  // namespace
