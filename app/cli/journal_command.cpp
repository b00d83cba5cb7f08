#include "app/cli/journal_command.h"

#include "app/cli/batch.h"
#include "app/cli/rows.h"
#include "app/journal/journal.h"
#include "app/receipt_job.h"
#include "runtime/safe_file.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace quittung::app::cli {

namespace {

// A date option's value, ISO or German; throws UsageFault for anything else.
QDate dateOption(const char* option, const QString& text)
{
    if (text.isEmpty())
        return QDate();
    const std::optional<QDate> date = germanDate(text);
    if (!date)
        throw UsageFault{QStringLiteral("Die Option --%1 braucht ein Datum wie 2026-03-01 oder 01.03.2026, nicht '%2'.")
                             .arg(QString::fromLatin1(option), text)};
    return *date;
}

QString rateText(const QString& rate)
{
    return journalRate(rate) + QStringLiteral(" %");
}

// The entries as a table with columns as wide as their widest text; amounts to the right.
void printTable(const std::vector<JournalEntry>& entries)
{
    const QStringList header = {QStringLiteral("Nr."), QStringLiteral("Datum"), QStringLiteral("Von"),
        QStringLiteral("Für"), QStringLiteral("Netto"), QStringLiteral("MwSt.-Satz"), QStringLiteral("MwSt."),
        QStringLiteral("Brutto"), QStringLiteral("Status")};
    const std::vector<bool> right = {false, false, false, false, true, true, true, true, false};
    std::vector<QStringList> rows = {header};
    for (const JournalEntry& entry : entries) {
        QString state = entry.state;
        if (entry.reissueOf)
            state += QStringLiteral(", erneut (vorher Eintrag %1)").arg(entry.reissueOf);
        if (!entry.message.isEmpty())
            state += QStringLiteral(": ") + entry.message;
        rows.push_back({entry.number, entry.date.toString(QStringLiteral("dd.MM.yyyy")), entry.payer,
            QString(entry.purpose).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")), journalCents(entry.netCents),
            rateText(entry.vatRate), journalCents(entry.vatCents), journalCents(entry.grossCents), state});
    }
    std::vector<qsizetype> widths(header.size(), 0);
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    for (const QStringList& row : rows) {
        QStringList cells;
        for (qsizetype i = 0; i < row.size(); ++i) {
            // The last column is not padded: its text may be long, and trailing blanks help nobody.
            if (i + 1 == row.size())
                cells << row[i];
            else
                cells << (right[i] ? row[i].rightJustified(widths[i]) : row[i].leftJustified(widths[i]));
        }
        printLine(stdout, cells.join(QStringLiteral("  ")));
    }
}

QString receiptsText(int count)
{
    return count == 1 ? QStringLiteral("1 Quittung") : QStringLiteral("%1 Quittungen").arg(count);
}

void printTotals(const JournalTotals& totals)
{
    printLine(stdout, QStringLiteral("Summe (%1, je Nummer die zuletzt erstellte):").arg(receiptsText(totals.receipts)));
    printLine(stdout, QStringLiteral("  Netto   %1").arg(journalCents(totals.netCents)));
    for (const auto& [rate, sum] : totals.ratesFromHighest()) {
        printLine(stdout, QStringLiteral("  MwSt. %1: %2 (Netto %3, Brutto %4, %5)")
                              .arg(rateText(rate), journalCents(sum.vatCents), journalCents(sum.netCents),
                                  journalCents(sum.grossCents), receiptsText(sum.receipts)));
    }
    printLine(stdout, QStringLiteral("  MwSt.   %1").arg(journalCents(totals.vatCents)));
    printLine(stdout, QStringLiteral("  Brutto  %1").arg(journalCents(totals.grossCents)));
}

int check(const Journal* journal, const QString& programFolder)
{
    const JournalFindings found = checkJournal(journal, programFolder, storedReceiptCounter(programFolder));
    for (const QString& finding : found.findings)
        printLine(stdout, finding);
    if (!found.findings.isEmpty()) {
        printLine(stdout, QStringLiteral("Das Journal stimmt nicht: %1 %2.")
                              .arg(found.findings.size())
                              .arg(found.findings.size() == 1 ? QStringLiteral("Abweichung") : QStringLiteral("Abweichungen")));
        return SomeFailed;
    }
    const auto counted = [](qsizetype count, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
    };
    QString numbers = QStringLiteral("Zähler bei %1").arg(found.counter);
    if (found.firstNumber > 0 && found.firstNumber < found.counter)
        numbers = QStringLiteral("Nummern %1 bis %2 vollständig").arg(found.firstNumber).arg(found.counter);
    else if (found.firstNumber > 0 && found.firstNumber == found.counter)
        numbers = QStringLiteral("Nummer %1 vollständig").arg(found.counter);
    printLine(stdout, QStringLiteral("Alles in Ordnung: %1 mit unveränderter Kette, %2 unverändert, %3.")
                          .arg(counted(found.entries, "Eintrag", "Einträge"), counted(found.files, "Datei", "Dateien"),
                              numbers));
    return AllMade;
}

} // namespace

int runJournal(const Options::Journal& options, const QString& programFolder)
{
    JournalFilter filter;
    try {
        filter.from = dateOption("von-datum", options.from);
        filter.to = dateOption("bis-datum", options.to);
        if (filter.from.isValid() && filter.to.isValid() && filter.from > filter.to)
            throw UsageFault{QStringLiteral("--von-datum %1 liegt nach --bis-datum %2.").arg(options.from, options.to)};
    } catch (const UsageFault& fault) {
        printLine(stderr, fault.message + QStringLiteral("\n\"quittung-cli --help\" zeigt die Optionen."));
        return UsageError;
    }
    filter.text = options.search;
    try {
        const std::unique_ptr<Journal> journal = Journal::openForReading(programFolder);
        if (options.check)
            return check(journal.get(), programFolder);
        const std::vector<JournalEntry> entries = journal ? journal->entries(filter) : std::vector<JournalEntry>();
        if (options.csv == QLatin1String("-")) {
            writeBytes(stdout, Journal::csv(entries));
        } else {
            if (!options.csv.isEmpty())
                writeFileSafely(options.csv, [&](QIODevice& file) { file.write(Journal::csv(entries)); });
            else
                printTable(entries);
            printTotals(Journal::totals(entries));
        }
    } catch (const Exception& error) {
        printLine(stderr, error.message());
        return SomeFailed;
    }
    if (const QString fault = standardOutputFault(); !fault.isEmpty()) {
        printLine(stderr, fault);
        return SomeFailed;
    }
    return AllMade;
}

} // namespace quittung::app::cli
