// SHA-256 with the processor's SHA instructions against the standard's test vectors and Qt's own
// SHA-256, for every length around the block and padding boundaries, added at once and in pieces.

#include "runtime/sha256.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace quittung;

TEST(Sha256, TheStandardsTestVectors)
{
    EXPECT_EQ(Sha256::hex(QByteArray()).toStdString(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::hex("abc").toStdString(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256::hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq").toStdString(),
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    Sha256 million;
    const QByteArray thousand(1000, 'a');
    for (int i = 0; i < 1000; ++i)
        million.add(thousand);
    EXPECT_EQ(million.hex().toStdString(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // The hash starts again after hex().
    EXPECT_EQ(million.hex().toStdString(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Sha256, AgreesWithQtForEveryLengthAndEverySplit)
{
    QRandomGenerator random(20261212);
    QByteArray data(300, Qt::Uninitialized);
    for (char& byte : data)
        byte = char(random.bounded(256));
    for (int length = 0; length <= 300; ++length) {
        const QByteArray part = data.left(length);
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(part, QCryptographicHash::Sha256).toHex());
        EXPECT_EQ(Sha256::hex(part), expected) << length;
        const int split = int(random.bounded(length + 1));
        Sha256 pieces;
        pieces.add(part.left(split));
        pieces.add(part.mid(split, 1));
        pieces.add(part.mid(split + 1));
        EXPECT_EQ(pieces.hex(), expected) << length << " split at " << split;
    }
}

// Messages hashed one after the other with a shared start: each begins like the one before for a
// while (a block boundary, mid-block, past the 64 KiB remembered, not at all, or as a whole) and
// must still hash as on its own, also when another message's hex() comes in between.
TEST(Sha256, ReusedStartsGiveTheHashOfEachMessage)
{
    QRandomGenerator random(20261213);
    const auto bytes = [&](qsizetype size) {
        QByteArray data(size, Qt::Uninitialized);
        for (char& byte : data)
            byte = char(random.bounded(256));
        return data;
    };
    const QByteArray common = bytes(70000);
    const struct {
        qsizetype alike;
        qsizetype length;
    } messages[] = {{0, 5000}, {5000, 5000}, {640, 3000}, {100, 3000}, {3000, 3000}, {0, 200}, {2100, 2100},
        {2100, 2100}, {1999, 4000}, {70000, 70100}, {70000, 70100}, {66000, 69000}, {0, 0}, {64, 64}};
    const auto start = std::make_shared<Sha256Start>();
    int index = 0;
    for (const auto& message : messages) {
        const QByteArray data = common.left(message.alike) + bytes(message.length - message.alike);
        const QString expected = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        Sha256 hash;
        hash.reuseStart(start);
        const qsizetype split = random.bounded(int(data.size()) + 1);
        hash.add(data.left(split));
        // Now and then a message started at the same time and finished in the middle of this one.
        if (++index % 4 == 0) {
            Sha256 other;
            other.reuseStart(start);
            other.add(common.left(300) + bytes(300));
            other.hex();
        }
        hash.add(data.mid(split));
        EXPECT_EQ(hash.hex(), expected) << message.alike << " of " << message.length;
    }
}
