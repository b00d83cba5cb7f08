#include "app/journal/journal.h"
#include "runtime/sha256.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <random>

using namespace quittung;
using namespace quittung::app;

namespace {

// A batch row's entry as the command line makes it, with its PDF file.
JournalEntry batchEntry(int number)
{
    JournalEntry entry;
    entry.number = QString::number(number);
    entry.place = QStringLiteral("Berlin");
    entry.date = QDate(2020, 7, 3);
    entry.payer = QStringLiteral("Kunde %1").arg(number);
    entry.purpose = QStringLiteral("Miete\r\nMonat %1").arg(number % 12 + 1);
    entry.netCents = 10000 + number % 90000;
    entry.vatRate = QStringLiteral("19");
    entry.vatCents = entry.netCents * 19 / 100;
    entry.grossCents = entry.netCents + entry.vatCents;
    entry.outputFormat = 3;
    entry.templateFile = QStringLiteral("Forms/QuittungA4.Dat");
    entry.templateSha256 = QString(64, u'a');
    entry.files.push_back({QStringLiteral("/home/nutzer/Quittungen/%1-03.07.2020-Kunde %1.PDF").arg(number), QString(64, u'b')});
    entry.madeAt = QDateTime::currentDateTimeUtc();
    entry.programVersion = QStringLiteral("1.0");
    entry.origin = JournalOrigin::BatchRow;
    entry.batchRow = number + 1;
    return entry;
}

// Entries added as a batch adds them, 32 in one transaction; the time is per entry.
void JournalAddPerBatchEntry(benchmark::State& state)
{
    QTemporaryDir folder;
    auto journal = Journal::open(folder.path());
    journal->copyLogAtClose();
    constexpr int kGroup = 32;
    int number = 1;
    for (auto _ : state) {
        std::vector<JournalEntry> entries;
        for (int i = 0; i < kGroup; ++i)
            entries.push_back(batchEntry(number++));
        journal->add(entries);
    }
    state.SetItemsProcessed(state.iterations() * kGroup);
}
BENCHMARK(JournalAddPerBatchEntry)->Unit(benchmark::kMicrosecond);

// The SHA-256 of a batch receipt's PDF (about 24 KB), written in the pieces a file buffer flushes.
void Sha256OfBatchPdf(benchmark::State& state)
{
    QByteArray pdf(24 * 1024, Qt::Uninitialized);
    std::mt19937 random(1);
    for (char& byte : pdf)
        byte = char(random());
    for (auto _ : state) {
        Sha256 hash;
        for (qsizetype at = 0; at < pdf.size(); at += 4000)
            hash.add(pdf.constData() + at, std::min<qsizetype>(4000, pdf.size() - at));
        benchmark::DoNotOptimize(hash.hex());
    }
    state.SetBytesProcessed(state.iterations() * pdf.size());
}
BENCHMARK(Sha256OfBatchPdf)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
