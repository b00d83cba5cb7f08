#include "app/journal/journal.h"

#include "runtime/number_format.h"
#include "runtime/sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quittung::app {

namespace {

const QString kNoHash = QString(64, u'0');

// How long the write-ahead log grows before a commit copies it into the database and empties it
// (waiting for the disk). The first program to open the journal reads the log's frames to check
// them, so a short log keeps a single receipt's start quick; copying it about once in 60 single
// receipts costs little. A batch copies it seldom, as the copy makes its other threads wait: about
// once in 6000 rows, and when it closes the journal.
constexpr int kCheckpointPages = 256;
constexpr int kBatchCheckpointPages = 2000;

// After a commit: a log that long is copied into the database and emptied. SQLite's own automatic
// checkpoint only copies it; the log is started anew by the next write of the same connection,
// and the next program (whose index of the log starts empty) would copy it all again at every
// commit until then.
int checkpointLongLog(void* pages, sqlite3* db, const char* name, int frames)
{
    if (frames >= *static_cast<const int*>(pages))
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return SQLITE_OK;
}

// The schema of version 1; docs/journal-format.md describes every column.
constexpr const char* kSchema = R"(
CREATE TABLE entries (
  sequence INTEGER PRIMARY KEY,
  state TEXT NOT NULL,
  message TEXT NOT NULL,
  number TEXT NOT NULL,
  place TEXT NOT NULL,
  date TEXT NOT NULL,
  payer TEXT NOT NULL,
  purpose TEXT NOT NULL,
  net_cents INTEGER NOT NULL,
  vat_rate TEXT NOT NULL,
  vat_cents INTEGER NOT NULL,
  gross_cents INTEGER NOT NULL,
  output_format INTEGER NOT NULL,
  template_file TEXT NOT NULL,
  template_sha256 TEXT NOT NULL,
  made_at TEXT NOT NULL,
  program_version TEXT NOT NULL,
  origin TEXT NOT NULL,
  batch_row INTEGER NOT NULL,
  reissue_of INTEGER NOT NULL,
  previous_hash TEXT NOT NULL,
  hash TEXT NOT NULL
);
CREATE INDEX entries_number ON entries(number);
CREATE TABLE entry_files (
  sequence INTEGER NOT NULL REFERENCES entries(sequence),
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  sha256 TEXT NOT NULL,
  PRIMARY KEY (sequence, position)
) WITHOUT ROWID;
)";

constexpr const char* kEntryColumns = "sequence, state, message, number, place, date, payer, purpose, net_cents, "
                                      "vat_rate, vat_cents, gross_cents, output_format, template_file, "
                                      "template_sha256, made_at, program_version, origin, batch_row, reissue_of, "
                                      "previous_hash, hash";

QString nativeName(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// What the user is told to do with a journal that is not to be written.
QString putAsideHint(const QString& fileName)
{
    return QStringLiteral("Die Datei bleibt unverändert, und bis sie beiseitegelegt ist, werden keine Quittungen "
                          "erstellt und keine Nummern vergeben. Bitte „%1“ (mit „%2-wal“ und „%2-shm“, falls "
                          "vorhanden) in einen anderen Ordner verschieben und aufbewahren; danach beginnt ein neues "
                          "Journal.")
        .arg(nativeName(fileName), QFileInfo(fileName).fileName());
}

JournalError damaged(const QString& fileName, const QString& why)
{
    return JournalError(QStringLiteral("Das Quittungsjournal „%1“ ist beschädigt (%2). ").arg(nativeName(fileName), why)
        + putAsideHint(fileName));
}

JournalError foreign(const QString& fileName, const QString& why)
{
    return JournalError(
        QStringLiteral("Die Datei „%1“ ist kein Quittungsjournal dieses Programms (%2). ").arg(nativeName(fileName), why)
        + putAsideHint(fileName));
}

JournalError newer(const QString& fileName, int version)
{
    return JournalError(QStringLiteral("Das Quittungsjournal „%1“ stammt von einer neueren Programmversion (Format %2, "
                                       "dieses Programm kennt Format %3). Bitte die neuere Version verwenden. ")
                            .arg(nativeName(fileName))
                            .arg(version)
                            .arg(Journal::kSchemaVersion)
        + putAsideHint(fileName));
}

quint32 bigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// Ours: a journal of this program; InWal: one already in write-ahead-log mode (header bytes 18
// and 19).
enum class FileState { New, Ours, OursInWal };

// Looks at the file's first bytes before SQLite opens it: what is not an SQLite database of ours
// is refused here, so nothing of SQLite's (a rollback, a checkpoint) ever touches it.
FileState identify(const QString& fileName)
{
    const QFileInfo info(fileName);
    // The log of an earlier journal, left behind when its database was moved away, holds its
    // latest entries: SQLite would delete it on creating a new journal.
    const auto newJournal = [&] {
        if (QFileInfo(fileName + QStringLiteral("-wal")).size() > 0)
            throw JournalError(QStringLiteral("Neben dem Quittungsjournal „%1“ liegt noch „%2-wal“, das Protokoll mit den "
                                              "letzten Einträgen eines Journals, dessen Datei fehlt. Bitte es zu der "
                                              "beiseitegelegten Journal-Datei in den anderen Ordner verschieben; danach "
                                              "beginnt ein neues Journal.")
                                   .arg(nativeName(fileName), info.fileName()));
        return FileState::New;
    };
    if (!info.exists() && !info.isSymLink())
        return newJournal();
    if (!info.isFile())
        throw foreign(fileName, QStringLiteral("dort steht keine gewöhnliche Datei"));
    // Read without a QFile: the command line opens the journal on a thread of its own, which must
    // not become one of Qt's (the first thread Qt sees would be taken for its main thread).
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        throw JournalError(
            QStringLiteral("Das Quittungsjournal „%1“ lässt sich nicht lesen: %2").arg(nativeName(fileName), reason));
    }
    const qint64 size = status.st_size;
    QByteArray header(100, '\0');
    const ssize_t read = size > 0 ? ::pread(fd, header.data(), 100, 0) : 0;
    ::close(fd);
    if (size == 0)
        return newJournal();
    header.truncate(read > 0 ? qsizetype(read) : 0);
    if (header.size() < 16 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        throw damaged(fileName, QStringLiteral("keine SQLite-Datenbank"));
    if (header.size() < 100)
        throw damaged(fileName, QStringLiteral("abgeschnitten"));
    quint32 pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        throw damaged(fileName, QStringLiteral("ungültiger Kopf"));
    if (size % pageSize != 0)
        throw damaged(fileName, QStringLiteral("abgeschnitten"));
    const quint32 applicationId = bigEndian(header, 68, 4);
    if (applicationId != quint32(Journal::kApplicationId))
        throw foreign(fileName, QStringLiteral("eine SQLite-Datenbank eines anderen Programms"));
    const int version = int(bigEndian(header, 60, 4));
    if (version > Journal::kSchemaVersion)
        throw newer(fileName, version);
    return header[18] == 2 && header[19] == 2 ? FileState::OursInWal : FileState::Ours;
}

QString text(sqlite3_stmt* statement, int column)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(statement, column)) : QString();
}

// Bound as UTF-8, which the file stores: SQLite would convert UTF-16 itself, more slowly.
void bind(sqlite3_stmt* statement, int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString isoDate(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString isoTime(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

// isoTime() as UTF-8, written directly for the years of four digits (Qt's formatting costs a
// batch row more than the rest of its entry).
QByteArray isoTimeUtf8(const QDateTime& time)
{
    if (!time.isValid())
        return QByteArray();
    const QDateTime utc = time.timeSpec() == Qt::UTC ? time : time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    if (date.year() < 1 || date.year() > 9999)
        return isoTime(time).toUtf8();
    char text[25];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year(), date.month(),
        date.day(), clock.hour(), clock.minute(), clock.second(), clock.msec());
    return QByteArray(text, length);
}

// An entry's fields as the file stores them and the chain hashes them, each text made UTF-8 once.
struct StoredText {
    explicit StoredText(const JournalEntry& entry)
        : state(entry.state.toUtf8())
        , message(entry.message.toUtf8())
        , number(entry.number.toUtf8())
        , place(entry.place.toUtf8())
        , date(isoDate(entry.date).toUtf8())
        , payer(entry.payer.toUtf8())
        , purpose(entry.purpose.toUtf8())
        , vatRate(entry.vatRate.toUtf8())
        , templateFile(entry.templateFile.toUtf8())
        , templateSha256(entry.templateSha256.toUtf8())
        , madeAt(isoTimeUtf8(entry.madeAt))
        , programVersion(entry.programVersion.toUtf8())
        , origin(journalOriginName(entry.origin).toUtf8())
        , previousHash(entry.previousHash.toUtf8())
    {
        for (const JournalFile& file : entry.files)
            files.emplace_back(file.name.toUtf8(), file.sha256.toUtf8());
    }

    QByteArray state, message, number, place, date, payer, purpose, vatRate, templateFile, templateSha256, madeAt,
        programVersion, origin, previousHash;
    std::vector<std::pair<QByteArray, QByteArray>> files;
};

// Each field as its UTF-8 bytes after their count and a colon, ended by a line feed.
QByteArray canonicalFormOf(const JournalEntry& entry, const StoredText& text)
{
    QByteArray canonical;
    canonical.reserve(512);
    canonical += "quittung-journal-1\n";
    const auto field = [&canonical](const QByteArray& bytes) {
        canonical += QByteArray::number(bytes.size());
        canonical += ':';
        canonical += bytes;
        canonical += '\n';
    };
    const auto number = [&field](qint64 value) { field(QByteArray::number(value)); };
    field(text.previousHash);
    number(entry.sequence);
    field(text.state);
    field(text.message);
    field(text.number);
    field(text.place);
    field(text.date);
    field(text.payer);
    field(text.purpose);
    number(entry.netCents);
    field(text.vatRate);
    number(entry.vatCents);
    number(entry.grossCents);
    number(entry.outputFormat);
    field(text.templateFile);
    field(text.templateSha256);
    field(text.madeAt);
    field(text.programVersion);
    field(text.origin);
    number(entry.batchRow);
    number(entry.reissueOf);
    number(qint64(text.files.size()));
    for (const auto& [name, sha256] : text.files) {
        field(name);
        field(sha256);
    }
    return canonical;
}

// Bound as the bytes of text, which live until the statement has run.
void bindStored(sqlite3_stmt* statement, int index, const QByteArray& utf8)
{
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

// A statement prepared once for the connection and reset after each use.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    sqlite3_stmt* prepare(sqlite3* db, const char* sql)
    {
        if (!m_statement && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK)
            return nullptr;
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return m_statement;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// A statement of one use.
struct Query {
    sqlite3_stmt* statement = nullptr;
    ~Query() { sqlite3_finalize(statement); }
};

} // namespace

QString journalOriginName(JournalOrigin origin)
{
    switch (origin) {
    case JournalOrigin::Window:
        return QStringLiteral("fenster");
    case JournalOrigin::CommandLine:
        return QStringLiteral("kommandozeile");
    case JournalOrigin::BatchRow:
        return QStringLiteral("stapel");
    }
    return QString();
}

namespace {

JournalOrigin originFromName(const QString& name)
{
    for (const JournalOrigin origin : {JournalOrigin::Window, JournalOrigin::CommandLine, JournalOrigin::BatchRow})
        if (journalOriginName(origin) == name)
            return origin;
    // An unknown name reads as the window's; the entry's hash then tells it was changed.
    return JournalOrigin::Window;
}

} // namespace

struct Journal::Statements {
    Statement last;
    Statement latestOfNumber;
    Statement holds;
    Statement heldInRange;
    Statement insertEntry;
    Statement insertFile;
};

Journal::Journal(sqlite3* db, const QString& fileName)
    : m_db(db), m_fileName(fileName), m_statements(std::make_unique<Statements>())
{
}

Journal::~Journal()
{
    m_statements.reset();
    // Emptied, not only copied: the next program to open the journal reads the log's valid frames.
    if (m_checkpointPages == kBatchCheckpointPages)
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(m_db);
}

void Journal::copyLogAtClose()
{
    std::lock_guard lock(m_mutex);
    m_checkpointPages = kBatchCheckpointPages;
}

QString Journal::fileName(const QString& programFolder)
{
    return programFolder + (programFolder.endsWith(u'/') ? QString() : QStringLiteral("/")) + QStringLiteral("Journal.db");
}

bool Journal::enabled()
{
    return qEnvironmentVariable("QUITTUNG_JOURNAL").compare(QLatin1String("aus"), Qt::CaseInsensitive) != 0;
}

void Journal::fail(const char* what) const
{
    const int code = sqlite3_extended_errcode(m_db) & 0xff;
    const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        throw damaged(m_fileName, reason);
    throw JournalError(QStringLiteral("Das Quittungsjournal „%1“ %2: %3")
                           .arg(nativeName(m_fileName), QString::fromUtf8(what), reason));
}

namespace {

// Opens the file with SQLite and checks what its header promised: our mark and version, and our
// tables, read through SQLite (which also reads a write-ahead log). Nothing is written.
sqlite3* openChecked(const QString& fileName, int flags, std::unique_ptr<Journal>& owner,
    const std::function<std::unique_ptr<Journal>(sqlite3*)>& make)
{
    // Once, before SQLite's first use: pages are cached as they are read instead of in a block of
    // twenty allocated for every connection, which a short run touches for a handful of pages
    // (15 page faults fewer).
    static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    (void)configured;
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    owner = make(db);
    if (opened != SQLITE_OK) {
        throw JournalError(QStringLiteral("Das Quittungsjournal „%1“ lässt sich nicht öffnen: %2")
                               .arg(nativeName(fileName), QString::fromUtf8(sqlite3_errmsg(db))));
    }
    sqlite3_busy_timeout(db, 10000);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

} // namespace

namespace {

// The first column of the first row; fail() raises the error of a statement that fails.
qint64 integerOf(sqlite3* db, const char* sql, const std::function<void(const char*)>& fail)
{
    Query query;
    if (sqlite3_prepare_v2(db, sql, -1, &query.statement, nullptr) != SQLITE_OK)
        fail("lässt sich nicht lesen");
    const int step = sqlite3_step(query.statement);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        fail("lässt sich nicht lesen");
    return step == SQLITE_ROW ? sqlite3_column_int64(query.statement, 0) : 0;
}

} // namespace

// What the header promised, read through SQLite (which also reads a write-ahead log): our mark and
// version and our tables; and the end of the chain, where the next entry goes, readable.
void Journal::verify() const
{
    // One statement, as each costs a short run its parsing.
    Query query;
    if (sqlite3_prepare_v2(m_db,
            "SELECT application_id, user_version, (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
            "('entries', 'entry_files')) FROM pragma_application_id(), pragma_user_version()",
            -1, &query.statement, nullptr)
            != SQLITE_OK
        || sqlite3_step(query.statement) != SQLITE_ROW)
        fail("lässt sich nicht lesen");
    if (sqlite3_column_int64(query.statement, 0) != kApplicationId)
        throw foreign(m_fileName, QStringLiteral("eine SQLite-Datenbank eines anderen Programms"));
    if (const qint64 version = sqlite3_column_int64(query.statement, 1); version > kSchemaVersion)
        throw newer(m_fileName, int(version));
    if (sqlite3_column_int64(query.statement, 2) != 2)
        throw foreign(m_fileName, QStringLiteral("ohne die Tabellen des Journals"));
    integerOf(m_db, "SELECT max(sequence) FROM entries", [this](const char* what) { fail(what); });
}

std::unique_ptr<Journal> Journal::open(const QString& programFolder)
{
    const QString name = fileName(programFolder);
    const FileState state = identify(name);
    std::unique_ptr<Journal> journal;
    sqlite3* db = openChecked(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, journal,
        [&](sqlite3* handle) { return std::unique_ptr<Journal>(new Journal(handle, name)); });
    const auto exec = [&](const char* sql, const char* what) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            journal->fail(what);
    };
    if (state == FileState::New) {
        // Another program may be creating it at the same moment: whoever writes first creates
        // the tables, the other finds them.
        exec("BEGIN IMMEDIATE", "lässt sich nicht anlegen");
        const auto integer = [&](const char* sql) {
            return integerOf(db, sql, [&](const char* what) { journal->fail(what); });
        };
        if (integer("PRAGMA application_id") == 0 && integer("SELECT count(*) FROM sqlite_master") == 0) {
            exec(QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2;")
                     .arg(kApplicationId)
                     .arg(kSchemaVersion)
                     .toLatin1()
                     .constData(),
                "lässt sich nicht anlegen");
            exec(kSchema, "lässt sich nicht anlegen");
            exec("COMMIT", "lässt sich nicht anlegen");
        } else {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    journal->verify();
    // SQLite opens a file it may not write for reading only; its receipts would be made and then
    // not entered.
    if (sqlite3_db_readonly(db, "main") == 1)
        throw JournalError(QStringLiteral("Das Quittungsjournal „%1“ lässt sich nicht schreiben (schreibgeschützt). Ohne "
                                          "Eintrag im Journal werden keine Quittungen erstellt.")
                               .arg(nativeName(name)));
    // The window and command-line runs write at once; a commit waits for the log, not for the disk
    // (the entry is durable with the next checkpoint, the database consistent at any moment).
    if (state != FileState::OursInWal) {
        Query mode;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &mode.statement, nullptr) != SQLITE_OK
            || sqlite3_step(mode.statement) != SQLITE_ROW)
            journal->fail("lässt sich nicht auf Write-Ahead-Logging umstellen");
    }
    exec("PRAGMA synchronous = NORMAL", "lässt sich nicht einstellen");
    // A short run does not wait for the disk when it closes: the log is left for the next program
    // to read (and for SQLite's automatic checkpoint, every thousand pages), instead of being
    // copied into the database, synced and deleted at every close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    journal->m_checkpointPages = kCheckpointPages;
    sqlite3_wal_hook(db, checkpointLongLog, &journal->m_checkpointPages);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    return journal;
}

std::unique_ptr<Journal> Journal::openForReading(const QString& programFolder)
{
    const QString name = fileName(programFolder);
    if (identify(name) == FileState::New)
        return nullptr;
    std::unique_ptr<Journal> journal;
    openChecked(name, SQLITE_OPEN_READONLY, journal,
        [&](sqlite3* handle) { return std::unique_ptr<Journal>(new Journal(handle, name)); });
    journal->verify();
    return journal;
}

QByteArray Journal::canonicalForm(const JournalEntry& entry)
{
    return canonicalFormOf(entry, StoredText(entry));
}

QString Journal::entryHash(const JournalEntry& entry)
{
    return Sha256::hex(canonicalForm(entry));
}

void Journal::add(JournalEntry& entry)
{
    std::vector<JournalEntry> entries(1, std::move(entry));
    const auto giveBack = [&] { entry = std::move(entries.front()); };
    try {
        add(entries);
    } catch (...) {
        giveBack();
        throw;
    }
    giveBack();
}

void Journal::add(std::vector<JournalEntry>& entries)
{
    if (entries.empty())
        return;
    std::lock_guard lock(m_mutex);
    // Taking the write lock first: the last hash read is the last until this commit.
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("kann nicht geschrieben werden");
    bool committed = false;
    const auto rollback = qScopeGuard([&] {
        if (!committed)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    sqlite3_stmt* last = m_statements->last.prepare(m_db, "SELECT sequence, hash FROM entries ORDER BY sequence DESC LIMIT 1");
    if (!last)
        fail("lässt sich nicht lesen");
    qint64 sequence = 0;
    QString previous = kNoHash;
    const int step = sqlite3_step(last);
    if (step == SQLITE_ROW) {
        sequence = sqlite3_column_int64(last, 0);
        previous = text(last, 1);
    } else if (step != SQLITE_DONE) {
        fail("lässt sich nicht lesen");
    }
    sqlite3_reset(last);
    static const QByteArray insertEntry = QByteArrayLiteral("INSERT INTO entries (") + kEntryColumns
        + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22)";
    for (JournalEntry& entry : entries) {
        sqlite3_stmt* latest
            = m_statements->latestOfNumber.prepare(m_db, "SELECT max(sequence) FROM entries WHERE number = ?1");
        if (!latest)
            fail("lässt sich nicht lesen");
        bind(latest, 1, entry.number);
        if (sqlite3_step(latest) != SQLITE_ROW)
            fail("lässt sich nicht lesen");
        entry.reissueOf = sqlite3_column_int64(latest, 0);
        sqlite3_reset(latest);
        entry.sequence = ++sequence;
        entry.previousHash = previous;
        StoredText text(entry);
        entry.hash = Sha256::hex(canonicalFormOf(entry, text));
        previous = entry.hash;
        const QByteArray hash = entry.hash.toLatin1();

        sqlite3_stmt* insert = m_statements->insertEntry.prepare(m_db, insertEntry.constData());
        if (!insert)
            fail("kann nicht geschrieben werden");
        sqlite3_bind_int64(insert, 1, entry.sequence);
        bindStored(insert, 2, text.state);
        bindStored(insert, 3, text.message);
        bindStored(insert, 4, text.number);
        bindStored(insert, 5, text.place);
        bindStored(insert, 6, text.date);
        bindStored(insert, 7, text.payer);
        bindStored(insert, 8, text.purpose);
        sqlite3_bind_int64(insert, 9, entry.netCents);
        bindStored(insert, 10, text.vatRate);
        sqlite3_bind_int64(insert, 11, entry.vatCents);
        sqlite3_bind_int64(insert, 12, entry.grossCents);
        sqlite3_bind_int(insert, 13, entry.outputFormat);
        bindStored(insert, 14, text.templateFile);
        bindStored(insert, 15, text.templateSha256);
        bindStored(insert, 16, text.madeAt);
        bindStored(insert, 17, text.programVersion);
        bindStored(insert, 18, text.origin);
        sqlite3_bind_int(insert, 19, entry.batchRow);
        sqlite3_bind_int64(insert, 20, entry.reissueOf);
        bindStored(insert, 21, text.previousHash);
        bindStored(insert, 22, hash);
        if (sqlite3_step(insert) != SQLITE_DONE)
            fail("kann nicht geschrieben werden");
        for (std::size_t i = 0; i < text.files.size(); ++i) {
            sqlite3_stmt* file = m_statements->insertFile.prepare(
                m_db, "INSERT INTO entry_files (sequence, position, name, sha256) VALUES (?1, ?2, ?3, ?4)");
            if (!file)
                fail("kann nicht geschrieben werden");
            sqlite3_bind_int64(file, 1, entry.sequence);
            sqlite3_bind_int64(file, 2, qint64(i));
            bindStored(file, 3, text.files[i].first);
            bindStored(file, 4, text.files[i].second);
            if (sqlite3_step(file) != SQLITE_DONE)
                fail("kann nicht geschrieben werden");
        }
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("kann nicht geschrieben werden");
    committed = true;
}

bool Journal::holdsNumberLocked(const QString& number) const
{
    sqlite3_stmt* holds = m_statements->holds.prepare(m_db, "SELECT 1 FROM entries WHERE number = ?1 LIMIT 1");
    if (!holds)
        fail("lässt sich nicht lesen");
    bind(holds, 1, number);
    const int step = sqlite3_step(holds);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        fail("lässt sich nicht lesen");
    sqlite3_reset(holds);
    return step == SQLITE_ROW;
}

bool Journal::holdsNumber(const QString& number) const
{
    std::lock_guard lock(m_mutex);
    return holdsNumberLocked(number);
}

qint64 Journal::nextFreeNumber(qint64 after) const
{
    std::lock_guard lock(m_mutex);
    qint64 number = after + 1;
    while (holdsNumberLocked(QString::number(number)))
        ++number;
    return number;
}

std::vector<qint64> Journal::heldNumbers(qint64 first, qint64 last) const
{
    if (first > last)
        return {};
    std::lock_guard lock(m_mutex);
    // One statement for the whole range, each number looked up in the index as text.
    sqlite3_stmt* held = m_statements->heldInRange.prepare(m_db,
        "WITH RECURSIVE wanted(n) AS (SELECT ?1 UNION ALL SELECT n + 1 FROM wanted WHERE n < ?2) "
        "SELECT n FROM wanted WHERE EXISTS (SELECT 1 FROM entries WHERE number = CAST(n AS TEXT))");
    if (!held)
        fail("lässt sich nicht lesen");
    sqlite3_bind_int64(held, 1, first);
    sqlite3_bind_int64(held, 2, last);
    std::vector<qint64> numbers;
    int step;
    while ((step = sqlite3_step(held)) == SQLITE_ROW)
        numbers.push_back(sqlite3_column_int64(held, 0));
    if (step != SQLITE_DONE)
        fail("lässt sich nicht lesen");
    sqlite3_reset(held);
    return numbers;
}

std::vector<JournalEntry> Journal::entries(const JournalFilter& filter) const
{
    std::lock_guard lock(m_mutex);
    std::vector<JournalEntry> found;
    Query query;
    const QByteArray sql = QByteArrayLiteral("SELECT ") + kEntryColumns
        + " FROM entries WHERE (?1 IS NULL OR date >= ?1) AND (?2 IS NULL OR date <= ?2) ORDER BY sequence";
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &query.statement, nullptr) != SQLITE_OK)
        fail("lässt sich nicht lesen");
    if (filter.from.isValid())
        bind(query.statement, 1, isoDate(filter.from));
    if (filter.to.isValid())
        bind(query.statement, 2, isoDate(filter.to));
    const QString wanted = filter.text;
    int step;
    while ((step = sqlite3_step(query.statement)) == SQLITE_ROW) {
        sqlite3_stmt* row = query.statement;
        JournalEntry entry;
        entry.sequence = sqlite3_column_int64(row, 0);
        entry.state = text(row, 1);
        entry.message = text(row, 2);
        entry.number = text(row, 3);
        entry.place = text(row, 4);
        entry.date = QDate::fromString(text(row, 5), Qt::ISODate);
        entry.payer = text(row, 6);
        entry.purpose = text(row, 7);
        entry.netCents = sqlite3_column_int64(row, 8);
        entry.vatRate = text(row, 9);
        entry.vatCents = sqlite3_column_int64(row, 10);
        entry.grossCents = sqlite3_column_int64(row, 11);
        entry.outputFormat = sqlite3_column_int(row, 12);
        entry.templateFile = text(row, 13);
        entry.templateSha256 = text(row, 14);
        entry.madeAt = QDateTime::fromString(text(row, 15), Qt::ISODateWithMs);
        entry.programVersion = text(row, 16);
        entry.origin = originFromName(text(row, 17));
        entry.batchRow = sqlite3_column_int(row, 18);
        entry.reissueOf = sqlite3_column_int64(row, 19);
        entry.previousHash = text(row, 20);
        entry.hash = text(row, 21);
        if (!wanted.isEmpty()
            && !(entry.number.contains(wanted, Qt::CaseInsensitive) || entry.payer.contains(wanted, Qt::CaseInsensitive)
                || entry.purpose.contains(wanted, Qt::CaseInsensitive) || entry.place.contains(wanted, Qt::CaseInsensitive)))
            continue;
        found.push_back(std::move(entry));
    }
    if (step != SQLITE_DONE)
        fail("lässt sich nicht lesen");
    if (found.empty())
        return found;

    Query files;
    if (sqlite3_prepare_v2(m_db,
            "SELECT sequence, name, sha256 FROM entry_files WHERE sequence BETWEEN ?1 AND ?2 ORDER BY sequence, position",
            -1, &files.statement, nullptr)
        != SQLITE_OK)
        fail("lässt sich nicht lesen");
    sqlite3_bind_int64(files.statement, 1, found.front().sequence);
    sqlite3_bind_int64(files.statement, 2, found.back().sequence);
    auto entry = found.begin();
    while ((step = sqlite3_step(files.statement)) == SQLITE_ROW) {
        const qint64 sequence = sqlite3_column_int64(files.statement, 0);
        while (entry != found.end() && entry->sequence < sequence)
            ++entry;
        if (entry == found.end())
            break;
        if (entry->sequence == sequence)
            entry->files.push_back({text(files.statement, 1), text(files.statement, 2)});
    }
    if (step != SQLITE_DONE && step != SQLITE_ROW)
        fail("lässt sich nicht lesen");
    return found;
}

QStringList Journal::integrityFaults() const
{
    std::lock_guard lock(m_mutex);
    Query query;
    if (sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &query.statement, nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(m_db))};
    QStringList faults;
    int step;
    while ((step = sqlite3_step(query.statement)) == SQLITE_ROW) {
        const QString line = text(query.statement, 0);
        if (line != QLatin1String("ok"))
            faults << line;
    }
    if (step != SQLITE_DONE)
        faults << QString::fromUtf8(sqlite3_errmsg(m_db));
    return faults;
}

JournalTotals Journal::totals(const std::vector<JournalEntry>& entries)
{
    // Of a number made more than once only its latest receipt counts.
    std::map<QString, const JournalEntry*> latest;
    for (const JournalEntry& entry : entries) {
        if (entry.state != JournalEntry::made)
            continue;
        const JournalEntry*& kept = latest[entry.number];
        if (!kept || kept->sequence < entry.sequence)
            kept = &entry;
    }
    JournalTotals totals;
    for (const auto& [number, entry] : latest) {
        JournalTotals::Rate& rate = totals.perRate[entry->vatRate];
        rate.netCents += entry->netCents;
        rate.vatCents += entry->vatCents;
        rate.grossCents += entry->grossCents;
        ++rate.receipts;
        totals.netCents += entry->netCents;
        totals.vatCents += entry->vatCents;
        totals.grossCents += entry->grossCents;
        ++totals.receipts;
    }
    return totals;
}

QString journalCents(qint64 cents)
{
    return centsWithDecimals(cents, u',');
}

QString journalRate(const QString& rate, QChar decimalSeparator)
{
    return QString(rate).replace(u'.', decimalSeparator);
}

std::vector<std::pair<QString, JournalTotals::Rate>> JournalTotals::ratesFromHighest() const
{
    std::vector<std::pair<QString, Rate>> rates(perRate.begin(), perRate.end());
    std::stable_sort(rates.begin(), rates.end(),
        [](const auto& a, const auto& b) { return a.first.toDouble() > b.first.toDouble(); });
    return rates;
}

QByteArray Journal::csv(const std::vector<JournalEntry>& entries)
{
    const auto line = [](const QStringList& fields) {
        QStringList quoted;
        for (QString field : fields) {
            if (field.contains(u';') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
                field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                field = u'"' + field + u'"';
            }
            quoted << field;
        }
        return quoted.join(u';') + QStringLiteral("\r\n");
    };
    QString text = line({QStringLiteral("Eintrag"), QStringLiteral("Status"), QStringLiteral("Meldung"),
        QStringLiteral("Nummer"), QStringLiteral("Ort"), QStringLiteral("Datum"), QStringLiteral("Von"),
        QStringLiteral("Für"), QStringLiteral("Netto"), QStringLiteral("MwSt-Satz"), QStringLiteral("MwSt"),
        QStringLiteral("Brutto"), QStringLiteral("Format"), QStringLiteral("Vorlage"), QStringLiteral("Vorlage SHA-256"),
        QStringLiteral("Dateien"), QStringLiteral("Datei-SHA-256"), QStringLiteral("Erstellt (UTC)"),
        QStringLiteral("Version"), QStringLiteral("Herkunft"), QStringLiteral("CSV-Zeile"),
        QStringLiteral("Neuausstellung von"), QStringLiteral("Hash")});
    for (const JournalEntry& entry : entries) {
        QStringList names;
        QStringList hashes;
        for (const JournalFile& file : entry.files) {
            names << file.name;
            hashes << file.sha256;
        }
        text += line({QString::number(entry.sequence), entry.state, entry.message, entry.number, entry.place,
            isoDate(entry.date), entry.payer, entry.purpose, journalCents(entry.netCents), journalRate(entry.vatRate),
            journalCents(entry.vatCents), journalCents(entry.grossCents), QString::number(entry.outputFormat),
            entry.templateFile, entry.templateSha256, names.join(u'\n'), hashes.join(u'\n'), isoTime(entry.madeAt),
            entry.programVersion, journalOriginName(entry.origin),
            entry.origin == JournalOrigin::BatchRow ? QString::number(entry.batchRow) : QString(),
            entry.reissueOf ? QString::number(entry.reissueOf) : QString(), entry.hash});
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace quittung::app
