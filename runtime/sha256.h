#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace quittung {

// SHA-256 with the processor's SHA instructions where it has them (Qt 6.4's own SHA-256, which
// does the work elsewhere, takes about five times as long): receipts are hashed for the journal as
// they are written, a batch thousands of them. OpenSSL's libcrypto would do as well, but loading
// it costs every run of the command line about 0.7 ms.
class Sha256Start;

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

    // Hashes this message against the start of the one hashed last with the same Sha256Start: the
    // blocks it begins with alike are not compressed again but take the state remembered after
    // them; hex() leaves this message's start there for the next. Set before the first add().
    void reuseStart(std::shared_ptr<Sha256Start> start);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// The first blocks of the message hashed last (up to 64 KiB) and the hash's state after each, for
// Sha256::reuseStart(): the receipts of a batch begin with the same fonts. For the hashes of one
// thread.
class Sha256Start : public std::enable_shared_from_this<Sha256Start> {
public:
    Sha256Start();
    ~Sha256Start();
    Sha256Start(const Sha256Start&) = delete;
    Sha256Start& operator=(const Sha256Start&) = delete;

private:
    friend class Sha256;
    struct Blocks;
    // Memory for a message's start: once no hash reads it any more, it comes back for the next (a
    // batch hashes thousands of files, a group at a time, and memory new to the process costs a
    // page fault per 4 KiB).
    std::shared_ptr<Blocks> take();

    std::shared_ptr<Blocks> m_last;
    std::vector<std::unique_ptr<Blocks>> m_free;
};

// The SHA-256 of a file's content as 64 lower-case hex digits; empty when it cannot be read.
QString fileSha256(const QString& fileName);

} // namespace quittung
