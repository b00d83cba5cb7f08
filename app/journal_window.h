#pragma once

#include "app/journal/journal.h"
#include "runtime/clock.h"
#include "runtime/format_settings.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QTableView;

namespace quittung::app {

class ReceiptJob;
struct Receipt;

// An amount in cents as the journal shows it: grouped, two decimals, the euro sign ("1.234,56 €"
// with German settings).
QString euroText(qint64 cents, const FormatSettings& settings);

// The journal's entries as a table, one row per entry in the order given. The display texts follow
// the user's settings; sortRole gives what a column sorts by: numbers by value, dates as dates,
// amounts and rates by value.
class JournalTableModel : public QAbstractTableModel {
    Q_DECLARE_TR_FUNCTIONS(JournalTableModel)

public:
    enum Column { Number, Date, Payer, Purpose, Net, VatRate, Vat, Gross, State, ColumnCount };
    static constexpr int sortRole = Qt::UserRole;

    explicit JournalTableModel(const FormatSettings& formatSettings, QObject* parent = nullptr);

    void setEntries(std::vector<JournalEntry> entries);
    const std::vector<JournalEntry>& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    FormatSettings m_formatSettings;
    std::vector<JournalEntry> m_entries;
    // The sequences of made entries a later made entry of their number (among those shown)
    // replaces: they show as "replaced" and are left out of the totals.
    QSet<qint64> m_replaced;
};

// The receipt again as it was recorded, for the preview: the fields, the amounts and the template
// that made it. A template that is still the one the output format or the settings' "Form" picks
// is taken that way, so the format's second page shows as it did.
Receipt receiptOfEntry(const JournalEntry& entry, ReceiptJob& job);

// The receipt journal of the program folder: its entries in a table that filters by a date range
// and a text and sorts by any column, the totals of what it shows, and what can be done with an
// entry: open its PDF, show it again in the preview, export the shown entries as CSV. It reads
// the journal anew when it is shown or activated and on "Refresh"; it never writes it.
class JournalWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(JournalWindow)

public:
    // Asks for the CSV file, starting at proposed; empty when the user cancels. A save dialog
    // unless replaced.
    using CsvFileQuestion = std::function<QString(QWidget* parent, const QString& proposed)>;

    // Shows a receipt again in the preview (the receipt window's previewReceipt).
    using ReceiptPreview = std::function<void(const Receipt&)>;

    // The receipt job gives the program folder, the user's settings and the settings store the
    // template choice reads; the clock gives the dates the range starts with.
    JournalWindow(ReceiptJob& job, ReceiptPreview preview, Clock clock = systemClock(), QWidget* parent = nullptr);

    // Reads the journal again with the filter, keeping the selected entry selected.
    void refresh();
    // What the filter fields ask for.
    JournalFilter filter() const;
    // The entries shown, in journal order (the table may sort them otherwise), and their totals.
    const std::vector<JournalEntry>& shownEntries() const;
    const JournalTotals& totals() const { return m_totals; }
    // The entry of the table's current row; nullptr when none is selected.
    const JournalEntry* selectedEntry() const;
    // Why the journal cannot be shown; empty when it is.
    QString journalFault() const { return m_fault; }

    // Opens the selected entry's PDF with the desktop's program (the engine host's "open file").
    void openPdf();
    // Prepares the selected entry's receipt again and shows it in the preview: no file is
    // written, no number taken, nothing recorded.
    void showAgain();
    // Asks for a file and writes the shown entries to it as CSV.
    void exportCsv();
    // Writes the shown entries to fileName as CSV, replacing it only once complete.
    void writeCsv(const QString& fileName);
    void setCsvFileQuestion(CsvFileQuestion question) { m_askCsvFile = std::move(question); }

    QCheckBox* fromCheck = nullptr;
    QDateEdit* fromEdit = nullptr;
    QCheckBox* toCheck = nullptr;
    QDateEdit* toEdit = nullptr;
    QLineEdit* searchEdit = nullptr;
    QPushButton* refreshButton = nullptr;
    QStackedWidget* pages = nullptr;
    QTableView* table = nullptr;
    QLabel* faultLabel = nullptr;
    QLabel* hintLabel = nullptr;
    QLabel* totalsLabel = nullptr;
    QPushButton* openPdfButton = nullptr;
    QPushButton* showAgainButton = nullptr;
    QPushButton* exportButton = nullptr;
    JournalTableModel* model = nullptr;
    QSortFilterProxyModel* sortedModel = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void createControls();
    void showTotals();
    void updateActions();

    ReceiptJob& m_job;
    ReceiptPreview m_preview;
    Clock m_clock;
    CsvFileQuestion m_askCsvFile;
    JournalTotals m_totals;
    QString m_fault;
};

} // namespace quittung::app
