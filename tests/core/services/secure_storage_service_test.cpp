/*
 * Checks the sealed store from both sides: values go in and out through the service, while the raw
 * text is read or planted straight in the fixture's preferences. The first tests cover sealing,
 * refusal and purging of damaged text, migration of plain values, empty values and JSON reads. The
 * last two rebuild the keys and the MAC from the build configuration, so they can open a sealed
 * value, or forge one, without the service. Tests that count tamper signals or look for console
 * text attach their spy or capture before the read they judge.
 */
#include "build_config.h"
#include "captured_messages.h"
#include "core/platform/platform.h"
#include "core/platform/random_source.h"
#include "core/services/crypto_primitives.h"
#include "core/services/secure_storage_service.h"
#include "support/platform_fixture.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>

#include <functional>

namespace {
const QString kToken = QStringLiteral("retailer_jwt_token");
const QString kSession = QStringLiteral("retailer_active_session");
const QString kMismatch = QStringLiteral("HMAC signature mismatch! File was modified or corrupted.");
const QString kBadEnvelope = QStringLiteral("Invalid envelope format");

// Hands out 0, 1, 2 and so on, carrying on across calls and wrapping after 255, so a fresh
// instance gives 00 to 0f for its first 16 bytes.
class CountingRandom : public RandomSource {
public:
    QByteArray secureBytes(int count) override {
        QByteArray bytes(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            bytes[i] = static_cast<char>(_next++);
        return bytes;
    }
    quint32 nextInt(quint32) override { return 0; }

private:
    quint8 _next = 0;
};

// The result differs from the input whatever stood there: "A" becomes "B" and anything else
// becomes "A". The index must lie inside the text.
QString flipCharacter(const QString& text, qsizetype at) {
    QString out = text;
    out[at] = out.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    return out;
}
} // namespace

class SecureStorageServiceTest : public PlatformFixture {
protected:
    SecureStorageService& store = SecureStorageService::instance();

    // Bypasses the service to show what is really stored; a missing key reads as a null string.
    QString raw(const QString& key) const { return preferences.getString(key).value_or(QString()); }
};

TEST_F(SecureStorageServiceTest, SealsWithAFreshVectorEachTimeAndReadsBack) {
    const QString value = QStringLiteral("eyJ0b2tlbiI6 ₹ ✓ ünïcode");
    ASSERT_TRUE(store.setSecureString(kToken, value));
    const QString first = raw(kToken);
    ASSERT_TRUE(store.setSecureString(kToken, value));
    const QString second = raw(kToken);

    // The value and key are the same both times, so only a new vector can make the two texts
    // differ.
    EXPECT_NE(first, second);
    for (const QString& sealed : {first, second}) {
        const QStringList parts = sealed.split(QLatin1Char(':'));
        ASSERT_EQ(parts.size(), 4) << sealed.toStdString();
        EXPECT_EQ(parts[0], QStringLiteral("tembro_sec_v1"));
        // 16 bytes make 24 base64 characters, since each started group of 3 bytes takes 4
        // characters: 6 groups.
        EXPECT_EQ(parts[1].size(), 24);
        EXPECT_EQ(QByteArray::fromBase64(parts[1].toLatin1()).size(), 16);
        EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size() % 16, 0);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(parts[3]).hasMatch());
        EXPECT_FALSE(sealed.contains(QStringLiteral("eyJ0b2tlbiI6")));
    }
    EXPECT_EQ(store.getSecureString(kToken), value);
    // The older text must still open after a newer one was written, because the vector it needs
    // travels inside it.
    preferences.setString(kToken, first);
    EXPECT_EQ(store.getSecureString(kToken), value);
}

TEST_F(SecureStorageServiceTest, DrawsTheVectorFromTheSecureRandomSource) {
    CountingRandom random;
    Platform::setRandom(&random);
    store.setSecureString(kToken, QStringLiteral("v"));
    // Detached before the read and before the local object goes out of scope; reading needs no
    // random bytes, as the vector comes from the stored text.
    Platform::setRandom(nullptr);
    const QByteArray expectedIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(raw(kToken).split(QLatin1Char(':')).value(1), QString::fromLatin1(expectedIv.toBase64()));
    EXPECT_EQ(store.getSecureString(kToken), QStringLiteral("v"));
}

TEST_F(SecureStorageServiceTest, AValueThatFailsItsCheckIsReportedAndPurged) {
    struct Case {
        const char* name;
        // Given the sealed text of "secret" under kToken, returns the text to put under kSession.
        std::function<QString(const QString&)> corrupt;
        QString reason;
    };
    // "secret" fills one 16-byte cipher block, which is 24 base64 characters ending in "==". Three
    // places before the last colon is therefore the last character that carries data. The final
    // two cases fail earlier, on their shape: they split into three and two parts where four are
    // needed.
    const QList<Case> cases{
        {"copied under another key", [](const QString& s) { return s; }, kMismatch},
        {"a character of the ciphertext changed",
         [](const QString& s) { return flipCharacter(s, s.lastIndexOf(QLatin1Char(':')) - 3); }, kMismatch},
        {"a character of the vector changed",
         [](const QString& s) { return flipCharacter(s, QStringLiteral("tembro_sec_v1:").size() + 2); },
         kMismatch},
        {"a character of the MAC changed", [](const QString& s) { return flipCharacter(s, s.size() - 1); },
         kMismatch},
        {"a separator removed",
         [](const QString& s) { return QString(s).remove(s.lastIndexOf(QLatin1Char(':')), 1); },
         kBadEnvelope},
        {"a plain value that begins with the version mark",
         [](const QString&) { return QStringLiteral("tembro_sec_v1:hello"); }, kBadEnvelope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store.setSecureString(kToken, QStringLiteral("secret")));
        const QString sealed = raw(kToken);
        preferences.setString(kSession, c.corrupt(sealed));

        // Created anew in each round, so the count of 1 belongs to this case alone.
        QSignalSpy tamper(&store, &SecureStorageService::onTamperDetected);
        CapturedMessages messages;
        EXPECT_EQ(store.getSecureString(kSession), std::nullopt);

        EXPECT_EQ(tamper.count(), 1);
        EXPECT_FALSE(preferences.contains(kSession));
        // The good value under the other key must come through the purge unchanged.
        EXPECT_EQ(raw(kToken), sealed) << "only the faulty key is removed";
        EXPECT_TRUE(messages.contains(
            QStringLiteral("🚨 [SECURITY WARNING] Tampering or corruption detected for key \"%1\": %2")
                .arg(kSession, c.reason)))
            << messages.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages.contains(
            QStringLiteral("[SecureStorage] Purging tampered key \"%1\" from disk.").arg(kSession)));
    }
}

TEST_F(SecureStorageServiceTest, APlainValueFromAnEarlierVersionIsReadOnceAndSealed) {
    preferences.setString(kToken, QStringLiteral("plain-token-123"));
    QSignalSpy tamper(&store, &SecureStorageService::onTamperDetected);
    {
        // This capture ends with the block, so the one below sees only the messages of the second
        // read.
        CapturedMessages messages;
        EXPECT_EQ(store.getSecureString(kToken), QStringLiteral("plain-token-123"));
        EXPECT_TRUE(messages.contains(
            QStringLiteral("[SecureStorage] Key \"%1\" was stored in plaintext, migrating to secure vault.")
                .arg(kToken)));
    }
    EXPECT_TRUE(raw(kToken).startsWith(QStringLiteral("tembro_sec_v1:")));
    CapturedMessages messages;
    EXPECT_EQ(store.getSecureString(kToken), QStringLiteral("plain-token-123"));
    // No migration message this time shows that the second read found the sealed form.
    EXPECT_FALSE(messages.contains(QStringLiteral("plaintext")));
    EXPECT_EQ(tamper.count(), 0);
}

// Keeps two outcomes apart: a missing key and an unsealed empty text both read as nothing, while
// an empty text that was sealed reads back as an empty string. None of them counts as tampering.
TEST_F(SecureStorageServiceTest, EmptyTextsAndMissingKeys) {
    QSignalSpy tamper(&store, &SecureStorageService::onTamperDetected);
    EXPECT_EQ(store.getSecureString(kToken), std::nullopt);
    preferences.setString(kToken, QString());
    EXPECT_EQ(store.getSecureString(kToken), std::nullopt);
    EXPECT_EQ(store.getSecureJson(kToken), std::nullopt);

    ASSERT_TRUE(store.setSecureString(kToken, QString()));
    EXPECT_TRUE(raw(kToken).startsWith(QStringLiteral("tembro_sec_v1:")));
    // An empty optional would not equal QString(), so this requires a value to be present.
    EXPECT_EQ(store.getSecureString(kToken), QString());
    EXPECT_EQ(store.getSecureJson(kToken), std::nullopt);
    EXPECT_EQ(tamper.count(), 0);

    EXPECT_TRUE(store.remove(kToken));
    EXPECT_FALSE(preferences.contains(kToken));
}

TEST_F(SecureStorageServiceTest, JsonReadsGiveObjectsOnly) {
    const QJsonObject user{{QStringLiteral("id"), 7},
                           {QStringLiteral("name"), QStringLiteral("Asha")},
                           {QStringLiteral("tags"), QJsonArray{QStringLiteral("a")}}};
    ASSERT_TRUE(store.setSecureJson(kSession, user));
    EXPECT_EQ(store.getSecureJson(kSession), user);

    // Valid JSON, but an array at the top level, so the object read gives nothing.
    store.setSecureString(kSession, QStringLiteral("[1,2,3]"));
    EXPECT_EQ(store.getSecureJson(kSession), std::nullopt);

    store.setSecureString(kSession, QStringLiteral("{not json"));
    CapturedMessages messages;
    EXPECT_EQ(store.getSecureJson(kSession), std::nullopt);
    // Matched by its beginning only, because the parser's own error text follows the colon.
    EXPECT_FALSE(
        messages.matching(QStringLiteral("[SecureStorage] JSON decode error for key \"%1\": ").arg(kSession))
            .isEmpty());
}

// The sealed form checked against an independent reading of it: keys derived from the deployment's
// texts, AES-256-CBC of the UTF-8 value, and the MAC over "key:vector:ciphertext".
class SealedFormTest : public SecureStorageServiceTest {
protected:
    // The kernel type sits between the second and third text, so a value sealed under one kernel
    // type does not open under another. SHA-256 gives the 32 bytes that AES-256 needs.
    QByteArray cipherKey() const {
        const QString text = QString::fromUtf8(BuildConfig::sealCipherText1) +
                             QString::fromUtf8(BuildConfig::sealCipherText2) + QSysInfo::kernelType() +
                             QString::fromUtf8(BuildConfig::sealCipherText3);
        return CryptoPrimitives::sha256(text.toUtf8());
    }
    // The first 32 of the 64 bytes SHA-512 yields.
    QByteArray macKey() const {
        return CryptoPrimitives::sha512(QByteArray(BuildConfig::sealMacText)).left(32);
    }
    // Covers the key's name as well as the vector and ciphertext, which is why sealed text copied
    // under another key fails. It is taken over the base64 text, not the decoded bytes, and
    // written as lower-case hex.
    QString macOf(const QString& key, const QString& iv, const QString& cipher) const {
        return QString::fromLatin1(
            CryptoPrimitives::hmacSha256(macKey(), (key + ':' + iv + ':' + cipher).toUtf8()).toHex());
    }
};

TEST_F(SealedFormTest, ReadsBackWithTheDerivedKeys) {
    const QString value = QStringLiteral("{\"name\":\"Asha ₹\"}");
    store.setSecureString(kSession, value);
    const QStringList parts = raw(kSession).split(QLatin1Char(':'));
    ASSERT_EQ(parts.size(), 4);
    // The stored vector and ciphertext go into the MAC exactly as written, without decoding them
    // first.
    EXPECT_EQ(parts[3], macOf(kSession, parts[1], parts[2]));
    const QByteArray plain =
        CryptoPrimitives::aes256CbcDecrypt(cipherKey(), QByteArray::fromBase64(parts[1].toLatin1()),
                                           QByteArray::fromBase64(parts[2].toLatin1()));
    EXPECT_EQ(QString::fromUtf8(plain), value);
}

TEST_F(SealedFormTest, AValidMacOverUndecryptableTextIsADecryptionFailure) {
    const QByteArray iv(16, '\x01');
    // CBC XORs the vector into the first plaintext block, so changing its last byte changes only
    // the last byte of that block. "abc" is padded with 13 bytes of 0x0d; 0x0d ^ 0x55 is 0x58, or
    // 88, which is no valid padding length for a 16-byte block.
    QByteArray badIv = iv;
    badIv[15] = static_cast<char>(badIv.at(15) ^ 0x55); // breaks the padding of the one-block plaintext
    const QString cipher =
        QString::fromLatin1(CryptoPrimitives::aes256CbcEncrypt(cipherKey(), iv, "abc").toBase64());
    const QString ivText = QString::fromLatin1(badIv.toBase64());
    // The MAC is computed over the altered vector, so the signature check passes and the read gets
    // as far as decrypting.
    preferences.setString(
        kToken, QStringLiteral("tembro_sec_v1:%1:%2:%3").arg(ivText, cipher, macOf(kToken, ivText, cipher)));

    QSignalSpy tamper(&store, &SecureStorageService::onTamperDetected);
    CapturedMessages messages;
    EXPECT_EQ(store.getSecureString(kToken), std::nullopt);
    // A decryption failure is handled like a failed MAC: one signal, and the key is purged.
    EXPECT_EQ(tamper.count(), 1);
    EXPECT_FALSE(preferences.contains(kToken));
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Tampering or corruption detected for key \"%1\": Decryption failure: ").arg(kToken)))
        << messages.lines().join(QLatin1Char('\n')).toStdString();
}
