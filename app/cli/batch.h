#pragma once

#include "app/cli/options.h"
#include "app/cli/rows.h"

#include <QByteArray>
#include <QThread>
#include <QString>

#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace quittung::settings {
class IniSettings;
}

namespace quittung::app {
class Journal;
class TemplateStore;
}

namespace quittung::app::cli {

// The templates of a run: each read once, then shared by the rows' threads; their errors end the
// receipt that reads them.
std::shared_ptr<TemplateStore> batchTemplates();

// The program folder's journal (openReceiptJournal), opened on a thread of its own while the run
// starts Qt and reads its templates: its file and SQLite take a short run about a millisecond to
// start, which the second core does meanwhile.
class JournalOpening {
public:
    explicit JournalOpening(const QString& programFolder);
    JournalOpening(const JournalOpening&) = delete;
    JournalOpening& operator=(const JournalOpening&) = delete;
    ~JournalOpening();

    // The journal, none when it is switched off; throws JournalError for one that cannot take
    // receipts. Waits for the thread to end (Qt's data of the thread included).
    std::shared_ptr<Journal> get();

private:
    // Asked for first, before the thread starts: Qt takes the first thread it sees for its main
    // thread. The thread fills in the journal or the error.
    QThread* m_mainThread;
    std::shared_ptr<Journal> m_journal;
    std::exception_ptr m_error;
    std::thread m_thread;
};

// Makes the receipts of the rows, on as many threads as the options say (one after the other when
// printing), and prints each written file on standard output and each error with its row on
// standard error, in row order. Everything a row can be refused for is checked before it takes a
// number; rows take their numbers in row order as they are made. SIGINT and SIGTERM stop it after
// the rows in flight. Returns the exit status.
// A journal that cannot take the receipts refuses the run before any number is taken.
int runBatch(const Options& options, const Rows& rows, const QString& programFolder,
    const std::shared_ptr<TemplateStore>& templates, JournalOpening& journal);

// The settings file of the program folder as the command line uses it: every write goes through
// the lock, since writing the whole store again at the end would put back a counter another run
// has advanced meanwhile. Returns the store.
settings::IniSettings& openSettings(settings::IniSettings& settings, const QString& programFolder);

// A line on the stream in the local encoding, flushed. A line that cannot be written to standard
// output is remembered (standardOutputFault), not retried.
void printLine(FILE* stream, const QString& text);
// The bytes as they are (a CSV file in UTF-8), flushed; a failure is remembered as printLine's.
void writeBytes(FILE* stream, const QByteArray& bytes);

// Why a line could not be written to standard output; empty when every line was.
QString standardOutputFault();

} // namespace quittung::app::cli
