#include "app/journal_window.h"

#include "app/error_handler.h"
#include "app/receipt_job.h"
#include "report/document/engine_host.h"
#include "runtime/exception.h"
#include "runtime/number_format.h"
#include "runtime/sha256.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace quittung::app {

namespace {

const char* const kHeaders[] = {QT_TRANSLATE_NOOP("JournalTableModel", "Number"),
    QT_TRANSLATE_NOOP("JournalTableModel", "Date"), QT_TRANSLATE_NOOP("JournalTableModel", "Payer"),
    QT_TRANSLATE_NOOP("JournalTableModel", "Purpose"), QT_TRANSLATE_NOOP("JournalTableModel", "Net"),
    QT_TRANSLATE_NOOP("JournalTableModel", "VAT rate"), QT_TRANSLATE_NOOP("JournalTableModel", "VAT"),
    QT_TRANSLATE_NOOP("JournalTableModel", "Gross"), QT_TRANSLATE_NOOP("JournalTableModel", "State")};
static_assert(std::size(kHeaders) == JournalTableModel::ColumnCount);

// The journal keeps rates with a decimal point ("7.5"); the user reads them in their own format.
QString rateText(const QString& rate, const FormatSettings& settings)
{
    return journalRate(rate, settings.decimalSeparator) + QStringLiteral(" %");
}

// The purpose on one line of the table.
QString oneLine(const QString& text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    return QString(text).replace(lineBreaks, QStringLiteral(" / "));
}

bool isPdf(const JournalFile& file)
{
    return file.name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// A recorded file where it is now: under its recorded name, or, when that is gone, the file of the
// same name and content in the folder given (a program folder copied elsewhere, such as the .deb's
// /opt/quittung to ~/Quittung, keeps the names of the old one in its journal). Empty when neither.
QString fileNow(const QString& recorded, const QString& sha256, const QString& folder)
{
    if (QFileInfo(recorded).isFile())
        return recorded;
    const QString here = folder + QFileInfo(recorded).fileName();
    return !sha256.isEmpty() && QFileInfo(here).isFile() && fileSha256(here) == sha256 ? here : QString();
}

bool sameFile(const QString& a, const QString& b)
{
    return a == b || (!a.isEmpty() && !b.isEmpty() && QFileInfo(a) == QFileInfo(b));
}

} // namespace

QString euroText(qint64 cents, const FormatSettings& settings)
{
    return centsWithDecimals(cents, settings.decimalSeparator, settings.thousandSeparator) + QStringLiteral(" €");
}

JournalTableModel::JournalTableModel(const FormatSettings& formatSettings, QObject* parent)
    : QAbstractTableModel(parent)
    , m_formatSettings(formatSettings)
{
}

void JournalTableModel::setEntries(std::vector<JournalEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_replaced.clear();
    QHash<QString, qint64> latest;
    for (const JournalEntry& entry : m_entries) {
        if (entry.state != JournalEntry::made)
            continue;
        qint64& sequence = latest[entry.number];
        if (sequence != 0)
            m_replaced.insert(std::min(sequence, entry.sequence));
        sequence = std::max(sequence, entry.sequence);
    }
    endResetModel();
}

int JournalTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int JournalTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const JournalEntry& entry = m_entries[std::size_t(index.row())];
    const auto column = Column(index.column());
    const bool amount = column == Net || column == Vat || column == Gross;
    if (role == Qt::TextAlignmentRole)
        return amount || column == Number || column == VatRate ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role == Qt::ToolTipRole) {
        if (column == Purpose)
            return entry.purpose;
        if (column == State && !entry.message.isEmpty())
            return entry.message;
        if (column == Number && entry.reissueOf)
            return tr("Issued again: replaces the earlier receipt of this number.");
        return {};
    }
    if (role != Qt::DisplayRole && role != sortRole)
        return {};
    const bool display = role == Qt::DisplayRole;
    switch (column) {
    case Number: {
        if (display)
            return entry.number;
        // Numbers are whole numbers; anything else sorts after them.
        bool isNumber = false;
        const qlonglong value = entry.number.toLongLong(&isNumber);
        return isNumber ? value : std::numeric_limits<qlonglong>::max();
    }
    case Date:
        return display ? QVariant(m_formatSettings.formatShortDate(entry.date)) : QVariant(entry.date);
    case Payer:
        return entry.payer;
    case Purpose:
        return oneLine(entry.purpose);
    case VatRate:
        return display ? QVariant(rateText(entry.vatRate, m_formatSettings)) : QVariant(entry.vatRate.toDouble());
    case Net:
    case Vat:
    case Gross: {
        const qint64 cents = column == Net ? entry.netCents : column == Vat ? entry.vatCents : entry.grossCents;
        return display ? QVariant(euroText(cents, m_formatSettings)) : QVariant(qlonglong(cents));
    }
    case State:
        return m_replaced.contains(entry.sequence) ? tr("replaced") : entry.state;
    case ColumnCount:
        break;
    }
    return {};
}

QVariant JournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return tr(kHeaders[section]);
}

Receipt receiptOfEntry(const JournalEntry& entry, ReceiptJob& job)
{
    Receipt receipt;
    receipt.number = entry.number;
    receipt.place = entry.place;
    receipt.date = entry.date;
    receipt.payer = entry.payer;
    receipt.purpose = entry.purpose;
    receipt.netCents = entry.netCents;
    receipt.grossCents = entry.grossCents;
    receipt.vatRate = entry.vatRate.toDouble();
    receipt.vatRateText = floatToString(receipt.vatRate, job.formatSettings());
    receipt.outputFormat = entry.outputFormat;
    // A template named on its own shows every page it has; the format's own template shows the copy
    // only when the format asks for it.
    if (!sameFile(receiptTemplate(job.programFolder(), job.settings(), receipt).file, entry.templateFile))
        receipt.templateFile = entry.templateFile;
    return receipt;
}

JournalWindow::JournalWindow(ReceiptJob& job, ReceiptPreview preview, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_job(job)
    , m_preview(std::move(preview))
    , m_clock(std::move(clock))
    , m_askCsvFile([](QWidget* owner, const QString& proposed) {
        return QFileDialog::getSaveFileName(
            owner, JournalWindow::tr("Export the journal"), proposed, JournalWindow::tr("CSV files (*.csv)"));
    })
{
    setObjectName(QStringLiteral("JournalWindow"));
    // Closing the receipt window ends the program, whether the journal is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Receipt journal"));
    createControls();
    resize(960, 520);
}

void JournalWindow::createControls()
{
    const QDate today = m_clock().date();
    const auto dateField = [this](QCheckBox*& check, QDateEdit*& edit, const QString& caption, const QDate& date) {
        check = new QCheckBox(caption, this);
        edit = new QDateEdit(date, this);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(m_job.formatSettings().shortDateFormat);
        edit->setEnabled(false);
        connect(check, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        connect(check, &QCheckBox::toggled, this, [this] { guarded([this] { refresh(); }); });
        connect(edit, &QDateEdit::dateChanged, this, [this] { guarded([this] { refresh(); }); });
    };
    dateField(fromCheck, fromEdit, tr("&From:"), QDate(today.year(), today.month(), 1));
    dateField(toCheck, toEdit, tr("&To:"), today);
    auto* searchLabel = new QLabel(tr("&Search:"), this);
    searchEdit = new QLineEdit(this);
    searchEdit->setPlaceholderText(tr("Number, payer, purpose or place"));
    searchEdit->setClearButtonEnabled(true);
    searchLabel->setBuddy(searchEdit);
    connect(searchEdit, &QLineEdit::textChanged, this, [this] { guarded([this] { refresh(); }); });
    refreshButton = new QPushButton(tr("&Refresh"), this);
    connect(refreshButton, &QPushButton::clicked, this, [this] { guarded([this] { refresh(); }); });

    model = new JournalTableModel(m_job.formatSettings(), this);
    sortedModel = new QSortFilterProxyModel(this);
    sortedModel->setSourceModel(model);
    sortedModel->setSortRole(JournalTableModel::sortRole);
    sortedModel->setSortCaseSensitivity(Qt::CaseInsensitive);
    sortedModel->setSortLocaleAware(true);
    table = new QTableView(this);
    table->setModel(sortedModel);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(JournalTableModel::Purpose, QHeaderView::Stretch);
    table->setSortingEnabled(true);
    table->sortByColumn(JournalTableModel::Number, Qt::AscendingOrder);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateActions(); });
    connect(table, &QTableView::doubleClicked, this, [this] { guarded([this] { showAgain(); }); });

    faultLabel = new QLabel(this);
    faultLabel->setWordWrap(true);
    faultLabel->setAlignment(Qt::AlignCenter);
    faultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    faultLabel->setMargin(24);
    pages = new QStackedWidget(this);
    pages->addWidget(table);
    pages->addWidget(faultLabel);
    hintLabel = new QLabel(this);
    hintLabel->setWordWrap(true);
    hintLabel->hide();
    totalsLabel = new QLabel(this);
    totalsLabel->setWordWrap(true);
    totalsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    openPdfButton = new QPushButton(tr("Open &PDF"), this);
    showAgainButton = new QPushButton(tr("Show &again"), this);
    exportButton = new QPushButton(tr("Export as &CSV…"), this);
    connect(openPdfButton, &QPushButton::clicked, this, [this] { guarded([this] { openPdf(); }); });
    connect(showAgainButton, &QPushButton::clicked, this, [this] { guarded([this] { showAgain(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { guarded([this] { exportCsv(); }); });

    auto* filterRow = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{fromCheck, fromEdit, toCheck, toEdit, searchLabel})
        filterRow->addWidget(control);
    filterRow->addWidget(searchEdit, 1);
    filterRow->addWidget(refreshButton);
    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(openPdfButton);
    actionRow->addWidget(showAgainButton);
    actionRow->addStretch(1);
    actionRow->addWidget(exportButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(pages, 1);
    layout->addWidget(hintLabel);
    layout->addWidget(totalsLabel);
    layout->addLayout(actionRow);
    updateActions();
}

bool JournalWindow::event(QEvent* event)
{
    // What the receipt window or the command line recorded meanwhile shows when the user comes back.
    if (event->type() == QEvent::WindowActivate || (event->type() == QEvent::Show && !event->spontaneous()))
        guarded([this] { refresh(); });
    return QWidget::event(event);
}

JournalFilter JournalWindow::filter() const
{
    JournalFilter filter;
    if (fromCheck->isChecked())
        filter.from = fromEdit->date();
    if (toCheck->isChecked())
        filter.to = toEdit->date();
    filter.text = searchEdit->text().trimmed();
    return filter;
}

const std::vector<JournalEntry>& JournalWindow::shownEntries() const
{
    return model->entries();
}

const JournalEntry* JournalWindow::selectedEntry() const
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const QModelIndex source = sortedModel->mapToSource(rows.first());
    return source.isValid() ? &model->entries()[std::size_t(source.row())] : nullptr;
}

void JournalWindow::refresh()
{
    const JournalEntry* selected = selectedEntry();
    const qint64 selectedSequence = selected ? selected->sequence : 0;
    const QString folder = m_job.programFolder();
    std::vector<JournalEntry> entries;
    bool recorded = false;
    m_fault.clear();
    try {
        if (const std::unique_ptr<Journal> journal = Journal::openForReading(folder)) {
            entries = journal->entries(filter());
            recorded = true;
        }
    } catch (const JournalError& error) {
        m_fault = error.message();
    }
    model->setEntries(std::move(entries));
    m_totals = Journal::totals(model->entries());

    faultLabel->setText(m_fault);
    pages->setCurrentWidget(m_fault.isEmpty() ? static_cast<QWidget*>(table) : faultLabel);
    hintLabel->setText(tr("No receipt has been recorded yet. Every receipt made from now on is entered in the "
                          "journal %1.")
                           .arg(QDir::toNativeSeparators(Journal::fileName(folder))));
    hintLabel->setVisible(!recorded && m_fault.isEmpty());
    showTotals();
    for (int row = 0; selectedSequence && row < sortedModel->rowCount(); ++row) {
        const QModelIndex index = sortedModel->index(row, 0);
        if (model->entries()[std::size_t(sortedModel->mapToSource(index).row())].sequence == selectedSequence) {
            table->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            break;
        }
    }
    updateActions();
}

void JournalWindow::showTotals()
{
    if (!m_fault.isEmpty()) {
        totalsLabel->clear();
        return;
    }
    const FormatSettings& settings = m_job.formatSettings();
    QStringList parts{tr("Net %1").arg(euroText(m_totals.netCents, settings))};
    const auto rates = m_totals.ratesFromHighest();
    for (const auto& [rate, sums] : rates)
        parts << tr("VAT %1: %2").arg(rateText(rate, settings), euroText(sums.vatCents, settings));
    if (rates.size() > 1)
        parts << tr("VAT in all %1").arg(euroText(m_totals.vatCents, settings));
    parts << tr("Gross %1").arg(euroText(m_totals.grossCents, settings));
    totalsLabel->setText(tr("Total of the receipts made (%1): %2").arg(m_totals.receipts).arg(parts.join(QStringLiteral(" · "))));
}

void JournalWindow::updateActions()
{
    const bool shown = m_fault.isEmpty();
    const bool selected = shown && selectedEntry();
    openPdfButton->setEnabled(selected);
    showAgainButton->setEnabled(selected);
    exportButton->setEnabled(shown && !model->entries().empty());
}

void JournalWindow::openPdf()
{
    const JournalEntry* entry = selectedEntry();
    if (!entry)
        return;
    const auto pdf = std::find_if(entry->files.begin(), entry->files.end(), isPdf);
    report::EngineHost& host = report::engineHost();
    if (pdf == entry->files.end()) {
        host.showMessage(applicationTitle(), tr("No PDF file was written for receipt %1.").arg(entry->number),
            report::EngineHost::Icon::Information);
        return;
    }
    const QString file = fileNow(pdf->name, pdf->sha256, m_job.programFolder() + QStringLiteral("PDF/"));
    if (file.isEmpty()) {
        host.showMessage(applicationTitle(),
            tr("The PDF file of receipt %1 is no longer there:\n%2").arg(entry->number, QDir::toNativeSeparators(pdf->name)),
            report::EngineHost::Icon::Warning);
        return;
    }
    host.openFile(file);
}

void JournalWindow::showAgain()
{
    const JournalEntry* selected = selectedEntry();
    if (!selected)
        return;
    // The preview runs its own event loop, in which the window may read the journal again.
    JournalEntry entry = *selected;
    report::EngineHost& host = report::engineHost();
    if (!entry.templateFile.isEmpty()) {
        const QString shownName = QDir::toNativeSeparators(entry.templateFile);
        entry.templateFile = fileNow(entry.templateFile, entry.templateSha256, m_job.programFolder() + QStringLiteral("Forms/"));
        if (entry.templateFile.isEmpty()) {
            host.showMessage(applicationTitle(),
                tr("The template %1 that receipt %2 was made from is no longer there, so the receipt cannot be shown "
                   "again.")
                    .arg(shownName, entry.number),
                report::EngineHost::Icon::Warning);
            return;
        }
        if (!entry.templateSha256.isEmpty() && fileSha256(entry.templateFile) != entry.templateSha256
            && !host.askYesNo(applicationTitle(),
                tr("The template %1 has changed since receipt %2 was made. The preview shows the receipt with the "
                   "template as it is now, which may look different from the receipt that was issued.\n\nShow it "
                   "anyway?")
                    .arg(shownName, entry.number),
                report::EngineHost::Icon::Warning))
            return;
    }
    m_preview(receiptOfEntry(entry, m_job));
}

void JournalWindow::exportCsv()
{
    const QString fileName = m_askCsvFile(this, m_job.programFolder() + QStringLiteral("Journal.csv"));
    if (!fileName.isEmpty())
        writeCsv(fileName);
}

void JournalWindow::writeCsv(const QString& fileName)
{
    QSaveFile file(fileName);
    const QByteArray csv = Journal::csv(shownEntries());
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw Exception(tr("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

} // namespace quittung::app
