/*
 * Wraps OpenSSL's hashing, HMAC-SHA-256 and AES-256-CBC for callers that work with QByteArray. The
 * public functions are thin: the hashes share digest, both cipher directions share aes256Cbc, and
 * failures reported by OpenSSL leave through fail as a std::runtime_error. Results are raw bytes,
 * not hex text, and no state is kept between calls.
 */
#include "core/services/crypto_primitives.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {
[[noreturn]] void fail(const char* what) {
    // Takes the oldest queued error as the reason, then empties this thread's queue so that a
    // later failure does not report a leftover.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    throw std::runtime_error(std::string(what) + ": " + (reason ? reason : "unknown OpenSSL error"));
}

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

QByteArray digest(const EVP_MD* md, const QByteArray& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), static_cast<size_t>(data.size()), out, &length, md, nullptr) != 1)
        fail("digest failed");
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(length));
}

QByteArray aes256Cbc(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& input) {
    // OpenSSL takes the key and the vector as bare pointers and reads 32 and 16 bytes, so a
    // shorter array would be read past its end.
    if (key.size() != 32)
        throw std::runtime_error("AES-256 needs a key of 32 bytes");
    if (iv.size() != 16)
        throw std::runtime_error("AES-CBC needs an initialisation vector of 16 bytes");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), bytes(key), bytes(iv), encrypt ? 1 : 0,
                                   nullptr) != 1)
        fail("cipher set-up failed");
    // Padding adds 1 to 16 bytes, so one extra block is always room enough: 20 bytes encrypt to 32
    // within the 36 reserved, and 16 bytes also become 32.
    QByteArray out(input.size() + 16, Qt::Uninitialized);
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, bytes(input), static_cast<int>(input.size())) != 1)
        fail(encrypt ? "encryption failed" : "decryption failed");
    int last = 0;
    // Writes the last block behind what the update produced: for 20 bytes encrypted, 16 came
    // before and 16 come now. When decrypting, the padding is checked here, so damaged input or a
    // wrong key usually fails at this step.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &last) != 1)
        fail(encrypt ? "encryption failed" : "decryption failed");
    out.resize(written + last);
    return out;
}
} // namespace

QByteArray CryptoPrimitives::sha256(const QByteArray& data) {
    return digest(EVP_sha256(), data);
}

QByteArray CryptoPrimitives::sha512(const QByteArray& data) {
    return digest(EVP_sha512(), data);
}

QByteArray CryptoPrimitives::hmacSha256(const QByteArray& key, const QByteArray& data) {
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr),
                                                          EVP_MAC_free);
    if (!mac)
        fail("HMAC is not available");
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx(EVP_MAC_CTX_new(mac.get()),
                                                                  EVP_MAC_CTX_free);
    // A writable array because the parameter builder takes a non-const pointer; it is not copied,
    // so it must live until the init call. The length 0 makes OpenSSL measure the text itself.
    char digestName[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                                 OSSL_PARAM_construct_end()};
    if (!ctx || EVP_MAC_init(ctx.get(), bytes(key), static_cast<size_t>(key.size()), params) != 1 ||
        EVP_MAC_update(ctx.get(), bytes(data), static_cast<size_t>(data.size())) != 1)
        fail("HMAC failed");
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (EVP_MAC_final(ctx.get(), out, &length, sizeof out) != 1)
        fail("HMAC failed");
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(length));
}

QByteArray CryptoPrimitives::aes256CbcEncrypt(const QByteArray& key, const QByteArray& iv,
                                              const QByteArray& plain) {
    return aes256Cbc(true, key, iv, plain);
}

QByteArray CryptoPrimitives::aes256CbcDecrypt(const QByteArray& key, const QByteArray& iv,
                                              const QByteArray& cipher) {
    return aes256Cbc(false, key, iv, cipher);
}
