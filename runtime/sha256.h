#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace quittung {

// SHA-256 with the processor's SHA instructions where it has them (Qt 6.4's own SHA-256, which
// does the work elsewhere, takes about five times as long): receipts are hashed for the journal as
// they are written, a batch thousands of them. OpenSSL's libcrypto would do as well, but loading
// it costs every run of the command line about 0.7 ms.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, qsizetype size);
    void add(const QByteArray& data) { add(data.constData(), data.size()); }
    // The digest as 64 lower-case hex digits; the hash starts again afterwards.
    QString hex();

    static QString hex(const QByteArray& data);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// The SHA-256 of a file's content as 64 lower-case hex digits; empty when it cannot be read.
QString fileSha256(const QString& fileName);

} // namespace quittung
