#include "runtime/sha256.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace quittung {

namespace {

// Fetched once: OpenSSL looks an algorithm up in its providers on every implicit fetch. Neither its
// configuration file nor its tables of every cipher and digest are loaded, as a hash needs none of
// them: that took a short run's start from about 1 ms to 0.2 ms.
const EVP_MD* sha256Algorithm()
{
    static const EVP_MD* const algorithm = [] {
        OPENSSL_init_crypto(
            OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ADD_ALL_CIPHERS | OPENSSL_INIT_NO_ADD_ALL_DIGESTS, nullptr);
        return EVP_MD_fetch(nullptr, "SHA256", nullptr);
    }();
    if (!algorithm)
        throw std::runtime_error("SHA-256 is not available in libcrypto");
    return algorithm;
}

} // namespace

struct Sha256::Context {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : m_context(std::make_unique<Context>())
{
    if (!m_context->context || !EVP_DigestInit_ex(m_context->context, sha256Algorithm(), nullptr))
        throw std::runtime_error("SHA-256 cannot be started");
}

Sha256::~Sha256() = default;

void Sha256::add(const char* data, qsizetype size)
{
    EVP_DigestUpdate(m_context->context, data, std::size_t(size));
}

QString Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(m_context->context, digest, &size);
    EVP_DigestInit_ex(m_context->context, sha256Algorithm(), nullptr);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex());
}

QString Sha256::hex(const QByteArray& data)
{
    Sha256 hash;
    hash.add(data);
    return hash.hex();
}

QString fileSha256(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    Sha256 hash;
    char buffer[65536];
    for (;;) {
        const qint64 read = file.read(buffer, sizeof buffer);
        if (read < 0)
            return QString();
        if (read == 0)
            break;
        hash.add(buffer, read);
    }
    return hash.hex();
}

} // namespace quittung
