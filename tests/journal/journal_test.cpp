// The receipt journal on real SQLite files in a temporary program folder.

#include "app/journal/journal.h"
#include "runtime/sha256.h"
#include "tests/support/journal_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quittung;
using namespace quittung::app;

namespace {

JournalEntry receipt(const char* number, qint64 netCents, const char* rate, qint64 vatCents)
{
    JournalEntry entry;
    entry.number = QString::fromUtf8(number);
    entry.place = QStringLiteral("Berlin");
    entry.date = QDate(2026, 3, 1);
    entry.payer = QStringLiteral("Müller & Söhne");
    entry.purpose = QStringLiteral("Beratung\r\nund Schulung");
    entry.netCents = netCents;
    entry.vatRate = QString::fromUtf8(rate);
    entry.vatCents = vatCents;
    entry.grossCents = netCents + vatCents;
    entry.madeAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 123), Qt::UTC);
    entry.programVersion = QStringLiteral("1.0.0");
    return entry;
}

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& fileName, const QByteArray& content)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString program() const { return folder.path() + u'/'; }
    QString journalFile() const { return Journal::fileName(program()); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(JournalTest, EntriesFormAChainThatReadsBackAndAReissueNamesTheEarlierEntry)
{
    {
        std::unique_ptr<Journal> journal = Journal::open(program());
        std::vector<JournalEntry> batch = {receipt("1", 10000, "19", 1900), receipt("2", 5000, "7", 350)};
        batch[1].origin = JournalOrigin::BatchRow;
        batch[1].batchRow = 3;
        batch[1].files = {{program() + QStringLiteral("PDF/2.PDF"), QString(64, u'a')},
            {program() + QStringLiteral("JPG/2.1.jpg"), QString(64, u'b')}};
        journal->add(batch);
        JournalEntry failed = receipt("3", 0, "19", 0);
        failed.state = JournalEntry::failed;
        failed.message = QStringLiteral("Die Vorlage fehlt.");
        journal->add(failed);
        JournalEntry again = receipt("1", 20000, "19", 3800);
        journal->add(again);
        EXPECT_EQ(again.sequence, 4);
        EXPECT_EQ(again.reissueOf, 1);
    }
    // Read by a connection of its own, as another program reads it.
    const std::unique_ptr<Journal> journal = Journal::openForReading(program());
    ASSERT_TRUE(journal);
    const std::vector<JournalEntry> entries = journal->entries();
    ASSERT_EQ(entries.size(), 4u);
    QString previous(64, u'0');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].sequence, qint64(i + 1));
        EXPECT_EQ(entries[i].previousHash, previous);
        EXPECT_EQ(entries[i].hash, Journal::entryHash(entries[i]));
        previous = entries[i].hash;
    }
    const JournalEntry& row = entries[1];
    EXPECT_EQ(row.payer, QStringLiteral("Müller & Söhne"));
    EXPECT_EQ(row.purpose, QStringLiteral("Beratung\r\nund Schulung"));
    EXPECT_EQ(row.date, QDate(2026, 3, 1));
    EXPECT_EQ(row.madeAt, QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 123), Qt::UTC));
    EXPECT_EQ(row.origin, JournalOrigin::BatchRow);
    EXPECT_EQ(row.batchRow, 3);
    ASSERT_EQ(row.files.size(), 2u);
    EXPECT_EQ(row.files[1].name, program() + QStringLiteral("JPG/2.1.jpg"));
    EXPECT_EQ(entries[2].state, JournalEntry::failed);
    EXPECT_EQ(entries[2].message, QStringLiteral("Die Vorlage fehlt."));
    EXPECT_EQ(entries[0].reissueOf, 0);
    EXPECT_EQ(entries[3].reissueOf, 1);

    // Any field changed, or an entry left out, breaks the chain.
    JournalEntry changed = entries[1];
    changed.grossCents += 1;
    EXPECT_NE(Journal::entryHash(changed), entries[1].hash);
    changed = entries[1];
    changed.files[0].sha256 = QString(64, u'c');
    EXPECT_NE(Journal::entryHash(changed), entries[1].hash);
    changed = entries[2];
    changed.previousHash = entries[0].hash;
    EXPECT_NE(Journal::entryHash(changed), entries[2].hash);
}

TEST_F(JournalTest, TheCanonicalFormIsTheDocumentedOne)
{
    // docs/journal-format.md shows this entry and its hash.
    JournalEntry entry = receipt("42", 10000, "19", 1900);
    entry.sequence = 1;
    entry.previousHash = QString(64, u'0');
    entry.payer = QStringLiteral("Muster GmbH");
    entry.purpose = QStringLiteral("Beratung");
    entry.outputFormat = 3;
    entry.origin = JournalOrigin::CommandLine;
    entry.files = {{QStringLiteral("/opt/quittung/PDF/42-01.03.2026-Muster GmbH.PDF"), QString(64, u'f')}};
    const QByteArray canonical = "quittung-journal-1\n"
                                 "64:0000000000000000000000000000000000000000000000000000000000000000\n"
                                 "1:1\n8:erstellt\n0:\n2:42\n6:Berlin\n10:2026-03-01\n11:Muster GmbH\n8:Beratung\n"
                                 "5:10000\n2:19\n4:1900\n5:11900\n1:3\n0:\n0:\n24:2026-03-01T09:30:15.123Z\n5:1.0.0\n"
                                 "13:kommandozeile\n1:0\n1:0\n1:1\n"
                                 "47:/opt/quittung/PDF/42-01.03.2026-Muster GmbH.PDF\n"
                                 "64:ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff\n";
    EXPECT_EQ(Journal::canonicalForm(entry).toStdString(), canonical.toStdString());
    EXPECT_EQ(Journal::entryHash(entry).toStdString(), Sha256::hex(canonical).toStdString());
    EXPECT_EQ(Journal::entryHash(entry).toStdString(), "4c33ac6b9e8757aff12a1c5de1256f41e89577e22a4246fbf4fae77391246b74");

    // The time made, whatever zone it was taken in, is stored as Qt writes it in UTC.
    const QDate day(2026, 3, 1);
    for (const QDateTime& madeAt : {QDateTime(day, QTime(9, 30), Qt::UTC), QDateTime(day, QTime(0, 0, 1, 7), Qt::LocalTime),
             QDateTime(day, QTime(23, 59, 59, 999), QTimeZone(QByteArrayLiteral("Europe/Berlin"))),
             QDateTime(QDate(9999, 12, 31), QTime(23, 0), Qt::UTC), QDateTime(QDate(12345, 1, 2), QTime(3, 4), Qt::UTC)}) {
        entry.madeAt = madeAt;
        const QByteArray iso = madeAt.toUTC().toString(Qt::ISODateWithMs).toUtf8();
        EXPECT_TRUE(Journal::canonicalForm(entry).contains('\n' + QByteArray::number(iso.size()) + ':' + iso + '\n'))
            << iso.constData();
    }
}

TEST_F(JournalTest, NumbersHeldAreSkippedByTheNextFreeNumber)
{
    const std::unique_ptr<Journal> journal = Journal::open(program());
    std::vector<JournalEntry> entries = {receipt("5", 100, "19", 19), receipt("6", 100, "19", 19),
        receipt("8", 100, "19", 19), receipt("A-1", 100, "19", 19)};
    entries[1].state = JournalEntry::failed;
    journal->add(entries);
    EXPECT_TRUE(journal->holdsNumber(QStringLiteral("5")));
    EXPECT_TRUE(journal->holdsNumber(QStringLiteral("6"))); // a failed receipt holds its number too
    EXPECT_FALSE(journal->holdsNumber(QStringLiteral("7")));
    EXPECT_FALSE(journal->holdsNumber(QStringLiteral("05")));
    const struct {
        qint64 after;
        qint64 next;
    } cases[] = {{0, 1}, {3, 4}, {4, 7}, {5, 7}, {6, 7}, {7, 9}, {8, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(journal->nextFreeNumber(c.after), c.next) << c.after;
    EXPECT_EQ(journal->heldNumbers(4, 9), (std::vector<qint64>{5, 6, 8}));
    // The check counts numbers from the first the journal holds ("A-1" is none).
    EXPECT_EQ(checkJournal(journal.get(), program(), 8).firstNumber, 5);
}

TEST_F(JournalTest, TotalsCountTheLatestMadeReceiptOfEachNumberWithItsSign)
{
    std::vector<JournalEntry> entries = {
        receipt("1", 10000, "19", 1900),
        receipt("2", 20000, "7", 1400),
        receipt("3", 5000, "0", 0),
        receipt("4", -10000, "19", -1900), // a refund
        receipt("5", 1000, "7.5", 75),
        receipt("2", 30000, "7", 2100), // made again: replaces the first receipt 2
        receipt("6", 99900, "19", 18981),
        receipt("1", 77700, "19", 14763), // failed again: receipt 1 stands as first made
    };
    entries[6].state = JournalEntry::failed;
    entries[7].state = JournalEntry::failed;
    const std::unique_ptr<Journal> journal = Journal::open(program());
    journal->add(entries);
    const JournalTotals totals = Journal::totals(journal->entries());
    EXPECT_EQ(totals.receipts, 5);
    EXPECT_EQ(totals.netCents, 10000 + 30000 + 5000 - 10000 + 1000);
    EXPECT_EQ(totals.vatCents, 1900 + 2100 + 0 - 1900 + 75);
    EXPECT_EQ(totals.grossCents, totals.netCents + totals.vatCents);
    const struct {
        const char* rate;
        qint64 net, vat;
        int receipts;
    } rates[] = {{"19", 0, 0, 2}, {"7", 30000, 2100, 1}, {"0", 5000, 0, 1}, {"7.5", 1000, 75, 1}};
    EXPECT_EQ(totals.perRate.size(), std::size(rates));
    for (const auto& rate : rates) {
        const auto found = totals.perRate.find(QString::fromUtf8(rate.rate));
        ASSERT_NE(found, totals.perRate.end()) << rate.rate;
        EXPECT_EQ(found->second.netCents, rate.net) << rate.rate;
        EXPECT_EQ(found->second.vatCents, rate.vat) << rate.rate;
        EXPECT_EQ(found->second.grossCents, rate.net + rate.vat) << rate.rate;
        EXPECT_EQ(found->second.receipts, rate.receipts) << rate.rate;
    }
}

TEST_F(JournalTest, CsvReadsBackAsRecorded)
{
    std::vector<JournalEntry> entries = {receipt("1", 123456, "19", 23457), receipt("2", -1999, "7.5", -150)};
    entries[1].payer = QStringLiteral("Schmidt; \"Der Bäcker\"");
    entries[1].files = {{QStringLiteral("/q/PDF/2.PDF"), QString(64, u'1')}, {QStringLiteral("/q/JPG/2.1.jpg"), QString(64, u'2')}};
    entries[1].origin = JournalOrigin::BatchRow;
    entries[1].batchRow = 7;
    const std::unique_ptr<Journal> journal = Journal::open(program());
    journal->add(entries);
    // A filter by date and by text without regard to case.
    EXPECT_EQ(journal->entries({QDate(2026, 3, 2), {}, {}}).size(), 0u);
    EXPECT_EQ(journal->entries({QDate(2026, 3, 1), QDate(2026, 3, 1), QStringLiteral("BÄCKER")}).size(), 1u);

    const JournalCsv read(Journal::csv(journal->entries()));
    ASSERT_TRUE(read.byteOrderMark);
    ASSERT_EQ(read.rows.size(), 3u);
    for (const QStringList& row : read.rows)
        EXPECT_EQ(row.size(), read.rows[0].size()) << row.join(u'|').toStdString();
    const auto column = [&read](std::size_t row, const char* name) { return read.field(row, name); };
    EXPECT_EQ(column(1, "Netto"), QStringLiteral("1234,56"));
    EXPECT_EQ(column(1, "MwSt"), QStringLiteral("234,57"));
    EXPECT_EQ(column(1, "Brutto"), QStringLiteral("1469,13"));
    EXPECT_EQ(column(1, "Für"), QStringLiteral("Beratung\r\nund Schulung"));
    EXPECT_EQ(column(2, "Von"), QStringLiteral("Schmidt; \"Der Bäcker\""));
    EXPECT_EQ(column(2, "Netto"), QStringLiteral("-19,99"));
    EXPECT_EQ(column(2, "MwSt-Satz"), QStringLiteral("7,5"));
    EXPECT_EQ(column(2, "Datum"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(column(2, "Erstellt (UTC)"), QStringLiteral("2026-03-01T09:30:15.123Z"));
    EXPECT_EQ(column(2, "Dateien"), QStringLiteral("/q/PDF/2.PDF\n/q/JPG/2.1.jpg"));
    EXPECT_EQ(column(2, "CSV-Zeile"), QStringLiteral("7"));
    EXPECT_EQ(column(2, "Hash"), journal->entries()[1].hash);
}

TEST_F(JournalTest, AJournalThatIsNotOursIsNeverWrittenAndRefusedWithWhatToDo)
{
    // A real journal to damage.
    {
        const std::unique_ptr<Journal> journal = Journal::open(program());
        std::vector<JournalEntry> entries;
        for (int i = 1; i <= 40; ++i)
            entries.push_back(receipt(QByteArray::number(i).constData(), 100 * i, "19", 19 * i));
        journal->add(entries);
    }
    sql(journalFile(), "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;");
    const QByteArray good = readAll(journalFile());
    ASSERT_GT(good.size(), 8192);
    const int pageSize = 4096;
    QByteArray corrupt = good;
    corrupt.replace(pageSize, 200, QByteArray(200, '\xA5')); // the entries' first page

    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        const char* expected;
    } cases[] = {
        {"text", [](const QString& f) { writeAll(f, "Nummer;Betrag\n1;10\n"); }, "ist beschädigt (keine SQLite-Datenbank)"},
        {"cut inside a page", [&](const QString& f) { writeAll(f, good.left(good.size() - 1000)); }, "ist beschädigt (abgeschnitten)"},
        {"cut in the header", [&](const QString& f) { writeAll(f, good.left(60)); }, "ist beschädigt (abgeschnitten)"},
        {"corrupt page", [&](const QString& f) { writeAll(f, corrupt); }, "ist beschädigt"},
        {"another program's database", [](const QString& f) { sql(f, "CREATE TABLE kunden (name TEXT); INSERT INTO kunden VALUES ('A');"); },
            "ist kein Quittungsjournal dieses Programms"},
        {"our mark without our tables",
            [](const QString& f) { sql(f, "PRAGMA application_id = 1364543828; CREATE TABLE kunden (name TEXT);"); },
            "ist kein Quittungsjournal dieses Programms (ohne die Tabellen des Journals)"},
        {"newer", [&](const QString& f) { writeAll(f, good); sql(f, "PRAGMA user_version = 2;"); }, "stammt von einer neueren Programmversion (Format 2"},
        {"a folder", [](const QString& f) { QDir().mkpath(f); }, "keine gewöhnliche Datei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(journalFile());
        QDir(journalFile()).removeRecursively();
        c.make(journalFile());
        const QByteArray before = readAll(journalFile());
        for (const bool reading : {false, true}) {
            try {
                reading ? (void)Journal::openForReading(program()) : (void)Journal::open(program());
                ADD_FAILURE() << "opened " << (reading ? "for reading" : "for writing");
            } catch (const JournalError& error) {
                EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.expected))) << error.message().toStdString();
                EXPECT_TRUE(error.message().contains(journalFile())) << error.message().toStdString();
                EXPECT_TRUE(error.message().contains(QStringLiteral("in einen anderen Ordner verschieben und aufbewahren")));
            }
        }
        EXPECT_EQ(readAll(journalFile()), before) << "the file was changed";
        EXPECT_FALSE(QFile::exists(journalFile() + QStringLiteral("-wal")));
    }
}

TEST_F(JournalTest, TheLogOfAJournalMovedAwayWithoutItIsKept)
{
    JournalEntry entry = receipt("1", 100, "19", 19);
    Journal::open(program())->add(entry);
    const QString log = journalFile() + QStringLiteral("-wal");
    const QByteArray before = readAll(log);
    ASSERT_FALSE(before.isEmpty()) << "the entry is in the log";
    ASSERT_TRUE(QFile::rename(journalFile(), folder.filePath(QStringLiteral("beiseite.db"))));
    try {
        (void)Journal::open(program());
        ADD_FAILURE() << "a new journal was started over the log";
    } catch (const JournalError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Journal.db-wal"))) << error.message().toStdString();
    }
    EXPECT_EQ(readAll(log), before);
    EXPECT_FALSE(QFile::exists(journalFile()));
}

TEST_F(JournalTest, AnEmptyFileStartsANewJournal)
{
    writeAll(journalFile(), QByteArray());
    JournalEntry entry = receipt("1", 100, "19", 19);
    Journal::open(program())->add(entry);
    EXPECT_EQ(Journal::openForReading(program())->entries().size(), 1u);
}
