#pragma once

#include "runtime/exception.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quittung::app {

// The receipt journal: one entry for every receipt the program made or tried to make, in the file
// Journal.db beside Settings.ini. Each entry carries a SHA-256 over the hash of the entry before it
// and its own fields (docs/journal-format.md), so an entry changed, removed or put in afterwards
// breaks the chain. The window and any number of command-line runs write to it at once.

// A file a receipt wrote, with the SHA-256 of its content (64 lower-case hex digits).
struct JournalFile {
    QString name; // as published, absolute
    QString sha256;
};

// Where a receipt was made.
enum class JournalOrigin { Window, CommandLine, BatchRow };
// As the journal stores it: "fenster", "kommandozeile", "stapel".
QString journalOriginName(JournalOrigin origin);

struct JournalEntry {
    // Given by the journal when the entry is added: its place in the chain, from 1.
    qint64 sequence = 0;
    // The state: "erstellt", or "fehlgeschlagen" with message.
    static inline const QString made = QStringLiteral("erstellt");
    static inline const QString failed = QStringLiteral("fehlgeschlagen");
    QString state = made;
    QString message;

    QString number;
    QString place;
    QDate date;
    QString payer;
    QString purpose; // lines joined with CR LF
    qint64 netCents = 0;
    // The VAT rate as the receipt shows it, in the program's own notation with a decimal point
    // ("19", "7.5").
    QString vatRate;
    qint64 vatCents = 0;
    qint64 grossCents = 0;
    int outputFormat = 0;
    QString templateFile; // empty for the built-in design
    QString templateSha256;
    std::vector<JournalFile> files;
    QDateTime madeAt; // UTC, milliseconds
    QString programVersion;
    JournalOrigin origin = JournalOrigin::Window;
    int batchRow = 0; // the CSV line of a batch row
    // The sequence of the earlier entry of the same number this one issues again; 0 when none.
    qint64 reissueOf = 0;

    QString previousHash;
    QString hash;
};

// Which entries a listing, the window or an export shows; an empty bound or text is no limit.
struct JournalFilter {
    QDate from;
    QDate to;
    QString text; // found in number, payer, purpose or place, without regard to case
};

// The sums of entries: only made receipts count, and of a number issued again only its latest entry.
struct JournalTotals {
    struct Rate {
        qint64 netCents = 0;
        qint64 vatCents = 0;
        qint64 grossCents = 0;
        int receipts = 0;
    };
    std::map<QString, Rate> perRate; // by vatRate
    // The rates from the highest down, as a tax return lists them.
    std::vector<std::pair<QString, Rate>> ratesFromHighest() const;
    qint64 netCents = 0;
    qint64 vatCents = 0;
    qint64 grossCents = 0;
    int receipts = 0;
};

// A fault of the journal the user must deal with before receipts can be made again: the file is
// damaged, not a journal of this program, or of a newer version. The message is German and says
// what to do.
// It is one of the program's errors, so the window's error handler shows it as any other.
class JournalError : public Exception {
public:
    explicit JournalError(const QString& message) : Exception(message) {}
};

class Journal {
public:
    // The format this program writes (PRAGMA user_version) and the file's mark (application_id).
    static constexpr int kSchemaVersion = 1;
    static constexpr int kApplicationId = 0x51554954; // "QUIT"

    // The journal of a program folder (with or without a trailing "/"). Opening creates it when it
    // does not exist (or is empty); a file that is damaged, foreign or newer is never written and
    // raises JournalError, as does one that cannot be opened.
    static QString fileName(const QString& programFolder);
    static std::unique_ptr<Journal> open(const QString& programFolder);
    // For reading only (listing, checking, the window): never creates the file; nothing when there
    // is none yet.
    static std::unique_ptr<Journal> openForReading(const QString& programFolder);
    // False when QUITTUNG_JOURNAL=aus: the benchmarks time the receipts without the journal.
    static bool enabled();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    ~Journal();

    const QString& file() const { return m_fileName; }

    // Adds the entries at the end of the chain in one transaction, filling in sequence,
    // previousHash, hash and reissueOf. Raises JournalError when they cannot be written.
    void add(std::vector<JournalEntry>& entries);
    void add(JournalEntry& entry);

    // Whether an entry holds this number (made or failed).
    bool holdsNumber(const QString& number) const;
    // The smallest number above after that no entry holds.
    qint64 nextFreeNumber(qint64 after) const;
    // The numbers from first to last that entries hold, in one look (a batch asks once for the
    // numbers it takes from the counter together).
    std::vector<qint64> heldNumbers(qint64 first, qint64 last) const;
    // For a batch: the write-ahead log is copied into the database seldom by the commits of its
    // groups, which makes the batch's other threads wait, and then when the journal is closed.
    void copyLogAtClose();

    std::vector<JournalEntry> entries(const JournalFilter& filter = {}) const;
    static JournalTotals totals(const std::vector<JournalEntry>& entries);

    // The bytes an entry's hash is taken over: previousHash and the fields (docs/journal-format.md).
    static QByteArray canonicalForm(const JournalEntry& entry);
    // The entry's hash: SHA-256 of its canonical form, 64 lower-case hex digits.
    static QString entryHash(const JournalEntry& entry);

    // The entries for the accountant: semicolon-separated, UTF-8 with a byte-order mark, German
    // decimal commas, ISO dates, a header line first, lines ended by CR LF.
    static QByteArray csv(const std::vector<JournalEntry>& entries);

    // SQLite's own check of the file ("ok", or what it found).
    QStringList integrityFaults() const;

private:
    struct Statements;
    Journal(sqlite3* db, const QString& fileName);
    [[noreturn]] void fail(const char* what) const;
    void verify() const;
    bool holdsNumberLocked(const QString& number) const;

    sqlite3* m_db = nullptr;
    QString m_fileName;
    // The length of the write-ahead log, in pages, at which a commit copies it into the database.
    int m_checkpointPages = 0;
    std::unique_ptr<Statements> m_statements;
    // Rows of a batch are written from several threads.
    mutable std::recursive_mutex m_mutex;
};

// What `quittung-cli journal --pruefen` finds: every break of the chain, every recorded file that
// is changed or missing, every number from the first in the journal to the counter without an
// entry, and every file in PDF/ and JPG/ without one. Each finding is a German line naming what
// it is about.
struct JournalFindings {
    QStringList findings;
    int entries = 0;
    int files = 0;
    qint64 firstNumber = 0;
    qint64 counter = 0;
};

// Amounts and rates as the journal's listing and CSV show them: "-1234,56", "7,5".
QString journalCents(qint64 cents);
QString journalRate(const QString& rate, QChar decimalSeparator = u',');

JournalFindings checkJournal(const Journal* journal, const QString& programFolder, qint64 counter);

} // namespace quittung::app
