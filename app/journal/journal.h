#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;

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
    qint64 netCents = 0;
    qint64 vatCents = 0;
    qint64 grossCents = 0;
    int receipts = 0;
};

// A fault of the journal the user must deal with before receipts can be made again: the file is
// damaged, not a journal of this program, or of a newer version. The message is German and says
// what to do.
class JournalError : public std::runtime_error {
public:
    explicit JournalError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class Journal {
public:
    // The journal of a program folder (with a trailing "/"). Opening creates it when it does not
    // exist; a file that is damaged, foreign or newer is never written and raises JournalError.
    static QString fileName(const QString& programFolder);
    static std::unique_ptr<Journal> open(const QString& programFolder);
    // For reading only (listing, checking, the window): never creates the file.
    static std::unique_ptr<Journal> openForReading(const QString& programFolder);
    ~Journal();

    // Adds the entries at the end of the chain in one transaction, filling in sequence,
    // previousHash, hash and reissueOf. Raises JournalError when they cannot be written.
    void add(std::vector<JournalEntry>& entries);
    void add(JournalEntry& entry);

    // Whether an entry holds this number (made or failed).
    bool holdsNumber(const QString& number) const;
    // The smallest number above after that no entry holds.
    qint64 nextFreeNumber(qint64 after) const;

    std::vector<JournalEntry> entries(const JournalFilter& filter = {}) const;
    static JournalTotals totals(const std::vector<JournalEntry>& entries);

    // The entry's hash from its fields and previousHash, in the canonical form.
    static QString entryHash(const JournalEntry& entry);

    // The entries for the accountant: semicolon-separated, UTF-8 with a byte-order mark, German
    // decimal commas, ISO dates, a header line first.
    static QByteArray csv(const std::vector<JournalEntry>& entries);

private:
    explicit Journal(sqlite3* db);
    sqlite3* m_db = nullptr;
};

} // namespace quittung::app
