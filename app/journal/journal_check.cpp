#include "app/journal/journal.h"

#include "runtime/sha256.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <set>

namespace quittung::app {

namespace {

QString entryName(const JournalEntry& entry)
{
    return QStringLiteral("Eintrag %1 (Nummer %2)").arg(entry.sequence).arg(entry.number);
}

// The name a file is compared by: through the real folders where it exists.
QString comparableName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void checkChain(const std::vector<JournalEntry>& entries, QStringList& findings)
{
    QString previous(64, u'0');
    qint64 expected = 1;
    for (const JournalEntry& entry : entries) {
        if (entry.sequence != expected) {
            findings << (entry.sequence == expected + 1
                    ? QStringLiteral("Kette unterbrochen: Eintrag %1 fehlt.").arg(expected)
                    : QStringLiteral("Kette unterbrochen: Einträge %1 bis %2 fehlen.").arg(expected).arg(entry.sequence - 1));
        } else if (entry.previousHash != previous) {
            findings << QStringLiteral("Kette unterbrochen: %1 schließt nicht an den Eintrag davor an.").arg(entryName(entry));
        }
        if (Journal::entryHash(entry) != entry.hash)
            findings << QStringLiteral("Eintrag verändert: %1 passt nicht zu seinem Hash.").arg(entryName(entry));
        previous = entry.hash;
        expected = entry.sequence + 1;
    }
}

// The numbers the entries hold as the counter writes them: digits without a leading zero.
std::set<qint64> heldNumbers(const std::vector<JournalEntry>& entries)
{
    std::set<qint64> held;
    for (const JournalEntry& entry : entries) {
        bool isNumber = false;
        const qint64 number = entry.number.toLongLong(&isNumber);
        if (isNumber && number > 0 && QString::number(number) == entry.number)
            held.insert(number);
    }
    return held;
}

// Ranges of numbers from the first held to the counter that no entry holds.
void checkNumbers(const std::set<qint64>& held, qint64 counter, QStringList& findings)
{
    if (held.empty())
        return;
    const auto missing = [&](qint64 from, qint64 to) {
        if (from > to)
            return;
        findings << (from == to ? QStringLiteral("Nummer %1 ohne Eintrag.").arg(from)
                                : QStringLiteral("Nummern %1 bis %2 ohne Eintrag.").arg(from).arg(to));
    };
    qint64 next = *held.begin();
    for (auto number = held.begin(); number != held.end() && *number <= counter; ++number) {
        missing(next, *number - 1);
        next = *number + 1;
    }
    missing(next, counter);
}

} // namespace

JournalFindings checkJournal(const Journal* journal, const QString& programFolder, qint64 counter)
{
    JournalFindings result;
    result.counter = counter;
    const std::vector<JournalEntry> entries = journal ? journal->entries() : std::vector<JournalEntry>();
    result.entries = int(entries.size());
    if (journal) {
        for (const QString& fault : journal->integrityFaults())
            result.findings << QStringLiteral("Datenbank beschädigt: %1").arg(fault);
    }
    checkChain(entries, result.findings);

    // A number made again replaces its file: the latest entry of a file name tells its content.
    std::map<QString, std::pair<const JournalEntry*, QString>> latest;
    for (const JournalEntry& entry : entries)
        for (const JournalFile& file : entry.files)
            latest[file.name] = {&entry, file.sha256};
    QSet<QString> recorded;
    for (const auto& [name, recordedFile] : latest) {
        const auto& [entry, sha256] = recordedFile;
        recorded.insert(comparableName(name));
        ++result.files;
        const QString where = entryName(*entry);
        if (!QFileInfo(name).isFile())
            result.findings << QStringLiteral("Datei fehlt: %1 (%2).").arg(QDir::toNativeSeparators(name), where);
        else if (fileSha256(name) != sha256)
            result.findings << QStringLiteral("Datei verändert: %1 (%2).").arg(QDir::toNativeSeparators(name), where);
    }
    const std::set<qint64> held = heldNumbers(entries);
    result.firstNumber = held.empty() ? 0 : *held.begin();
    checkNumbers(held, counter, result.findings);

    for (const char* folderName : {"PDF", "JPG"}) {
        const QDir folder(QDir(programFolder).filePath(QString::fromLatin1(folderName)));
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            if (!recorded.contains(comparableName(file.filePath())))
                result.findings << QStringLiteral("Datei ohne Eintrag: %1.").arg(QDir::toNativeSeparators(file.filePath()));
        }
    }
    return result;
}

} // namespace quittung::app
