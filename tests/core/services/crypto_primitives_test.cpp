/*
 * Checks the HMAC, digest and AES-256-CBC functions against published vectors, then the cipher's
 * own padding and refusals. Binary values are written as hex text, decoded on the way in, and
 * results are encoded again for comparison, which keeps failures readable. The cipher tests first
 * fix the output for a known input, then rely on encrypting and decrypting being inverses.
 */
#include "core/services/crypto_primitives.h"

#include <QList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so a mistyped vector shows up as a
// wrong length or value, not as an error here.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text));
}

struct HmacVector {
    const char* name;
    QByteArray key;
    QByteArray data;
    const char* mac; // may be a truncated prefix (case 5)
};
} // namespace

// RFC 4231, HMAC-SHA-256 results of test cases 1 to 7.
TEST(CryptoPrimitivesTest, HmacSha256MatchesRfc4231) {
    // The 20- and 25-byte keys are shorter than SHA-256's 64-byte block and get padded. The
    // 131-byte keys of cases 6 and 7 are longer, so they take the other path and are hashed first.
    const QList<HmacVector> vectors{
        {"case 1", QByteArray(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"case 2", "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"case 3", QByteArray(20, '\xaa'), QByteArray(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"case 4", hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), QByteArray(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"case 5 (truncated to 128 bits)", QByteArray(20, '\x0c'), "Test With Truncation",
         "a3b6167473100ee06e0c796c2955552b"},
        {"case 6", QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"case 7", QByteArray(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
         "to "
         "be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const HmacVector& v : vectors) {
        const QByteArray mac = CryptoPrimitives::hmacSha256(v.key, v.data).toHex();
        // 32 bytes make 64 hex digits. The length needs its own check because the prefix test
        // below would let a MAC cut to 16 bytes pass in case 5.
        EXPECT_EQ(mac.size(), 64) << v.name;
        EXPECT_TRUE(mac.startsWith(QByteArray(v.mac))) << v.name << ": " << mac.constData();
    }
}

// FIPS 180-2 / NIST example messages.
TEST(CryptoPrimitivesTest, DigestsMatchNistExamples) {
    // The 56-byte message matters for its length: with the padding byte and the 8-byte length it
    // needs 65 bytes, one more than a block, so the padding spills into a second block.
    const QList<QPair<QByteArray, const char*>> sha256{
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& [message, expected] : sha256)
        EXPECT_EQ(CryptoPrimitives::sha256(message).toHex(), QByteArray(expected)) << message.constData();
    EXPECT_EQ(CryptoPrimitives::sha512("abc").toHex(),
              QByteArray("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"));
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt). With PKCS#7 a whole block of padding follows the four
// published blocks, since the plaintext fills its last block.
TEST(CryptoPrimitivesTest, Aes256CbcMatchesSp80038aAndPadsByPkcs7) {
    const QByteArray key = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const QByteArray iv = hex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                 "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const QByteArray published = hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

    const QByteArray cipher = CryptoPrimitives::aes256CbcEncrypt(key, iv, plain);
    // 64 bytes of plaintext plus 16 of padding. The published text covers only the first 64, so
    // the last block is checked only by decrypting.
    ASSERT_EQ(cipher.size(), 80);
    EXPECT_EQ(cipher.left(64).toHex(), published.toHex());
    EXPECT_EQ(CryptoPrimitives::aes256CbcDecrypt(key, iv, cipher), plain);

    // Short and empty inputs pad up to the next block and come back unchanged.
    for (const QByteArray& text : {QByteArray(), QByteArray("x"), QByteArray(15, 'y'), QByteArray(16, 'z')}) {
        const QByteArray sealed = CryptoPrimitives::aes256CbcEncrypt(key, iv, text);
        // Integer division gives the next block up: 0, 1 and 15 bytes give 16, while 16 bytes give
        // 32, because a full last block still gets a block of padding. Without it, decrypting
        // could not tell padding from data.
        EXPECT_EQ(sealed.size(), (text.size() / 16 + 1) * 16);
        EXPECT_EQ(CryptoPrimitives::aes256CbcDecrypt(key, iv, sealed), text);
    }
}

TEST(CryptoPrimitivesTest, RefusesWrongSizesAndBadPadding) {
    const QByteArray key(32, 'k');
    const QByteArray iv(16, 'i');
    // 16 bytes would be a valid AES-128 key, but here the key must be 32 bytes and the vector 16.
    // Both refusals must come as exceptions, not as a weaker cipher or an empty result.
    EXPECT_THROW(CryptoPrimitives::aes256CbcEncrypt(QByteArray(16, 'k'), iv, "x"), std::runtime_error);
    EXPECT_THROW(CryptoPrimitives::aes256CbcEncrypt(key, QByteArray(8, 'i'), "x"), std::runtime_error);
    // Not a whole number of blocks, and a block whose decrypted padding is wrong.
    EXPECT_THROW(CryptoPrimitives::aes256CbcDecrypt(key, iv, QByteArray(17, 'c')), std::runtime_error);
    // In CBC the vector's last byte flips the one-block plaintext's last byte: the pad 0x03 becomes 0x56.
    const QByteArray cipher = CryptoPrimitives::aes256CbcEncrypt(key, iv, "padding check");
    // Thirteen bytes of text need three of padding, hence the 0x03. The changed value 0x56 is 86,
    // more than a 16-byte block can hold, so it can never pass as padding. The change is made on a
    // copy, leaving the vector used for encrypting as it was.
    QByteArray flippedIv = iv;
    flippedIv[15] = static_cast<char>(flippedIv.at(15) ^ 0x55);
    EXPECT_THROW(CryptoPrimitives::aes256CbcDecrypt(key, flippedIv, cipher), std::runtime_error);
}
