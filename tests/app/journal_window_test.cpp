// The journal's window over real journal files in a temporary program folder: the table, its
// sorting and filters, the totals, and what it does with an entry. The desktop's "open file", the
// preview and the message boxes are recorded where the program hands them over.

#include "app/error_handler.h"
#include "app/journal/journal.h"
#include "app/journal_window.h"
#include "app/program_start.h"
#include "app/receipt_window.h"
#include "report/engine/pages/report_preparer.h"
#include "runtime/sha256.h"
#include "tests/support/journal_files.h"
#include "tests/support/program_folder.h"
#include "tests/support/recording_engine_host.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace quittung;
using namespace quittung::app;
using namespace quittung::report;

namespace {

const QDateTime kNow(QDate(2026, 12, 10), QTime(9, 30));

JournalEntry entry(const char* number, QDate date, const char* payer, qint64 netCents, const char* rate,
    qint64 vatCents, const char* state = "erstellt")
{
    JournalEntry e;
    e.number = QString::fromUtf8(number);
    e.place = QStringLiteral("Berlin");
    e.date = date;
    e.payer = QString::fromUtf8(payer);
    e.purpose = QStringLiteral("Beratung\r\n") + e.payer;
    e.netCents = netCents;
    e.vatRate = QString::fromLatin1(rate);
    e.vatCents = vatCents;
    e.grossCents = netCents + vatCents;
    e.outputFormat = -1;
    e.state = QString::fromUtf8(state);
    if (e.state != JournalEntry::made)
        e.message = QStringLiteral("Die Vorlage fehlt.");
    e.madeAt = QDateTime(date, QTime(12, 0), Qt::UTC);
    e.programVersion = QStringLiteral("0.1");
    return e;
}

class JournalWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_NO_FATAL_FAILURE(layOutProgramFolder(folder.path()));
        writeFile("Settings.ini", "[Telvo]\r\nQID=20\r\n");
        previousPresenter = setErrorPresenter([this](const QString&, const QString& text) { errors << text; });
        window = std::make_unique<ReceiptWindow>(FormatSettings::german(), folder.path(), [] { return kNow; });
        window->show();
        ReceiptOutput output;
        output.preview = [this](ReportPreparer& preparer, const Receipt& receipt) {
            previewed.push_back(receipt);
            previewedPages = preparer.preparedPages().count();
            if (duringPreview)
                std::exchange(duringPreview, nullptr)();
        };
        window->setReceiptOutput(output);
    }
    void TearDown() override { setErrorPresenter(previousPresenter); }

    QString path(const char* relative) const { return folder.filePath(QString::fromUtf8(relative)); }
    void writeFile(const char* name, const QByteArray& content)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray readFile(const QString& name) const
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Presses "Quittung erstellen" for a receipt of 100,00 at 19 % to the payer, as the user does.
    void makeReceipt(const QString& payer, const QString& purpose, int format, bool pdf, bool jpeg = false)
    {
        window->jpegCheck->setChecked(jpeg);
        window->payerEdit->setText(payer);
        window->purposeEdit->setPlainText(purpose);
        window->grossEdit->setText(QStringLiteral("100"));
        window->formatBox->setItemIndex(format);
        window->pdfCheck->setChecked(pdf);
        window->previewCheck->setChecked(true);
        guarded([this] { window->createReceipt(); });
    }
    void record(std::vector<JournalEntry> entries) { Journal::open(folder.path())->add(entries); }
    std::vector<JournalEntry> recorded(const JournalFilter& filter = {}) const
    {
        return Journal::openForReading(folder.path())->entries(filter);
    }

    // Receipts of three rates over two years, a failed one and one issued again.
    void recordTheYear()
    {
        record({entry("9", QDate(2026, 1, 15), "Muster GmbH", 100000, "19", 19000),
            entry("10", QDate(2026, 2, 3), "Bäckerei Klein", 900, "7", 63),
            entry("100", QDate(2025, 12, 31), "Zahnarzt Dr. Weiß", 123456, "0", 0),
            entry("11", QDate(2026, 2, 4), "Muster GmbH", 5000, "19", 950, "fehlgeschlagen"),
            entry("12", QDate(2026, 3, 1), "Autohaus Ost", 250000, "7.5", 18750),
            entry("9", QDate(2026, 1, 16), "Muster GmbH", 1000, "19", 190)});
    }

    JournalWindow& openJournal()
    {
        QTest::mouseClick(window->journalButton, Qt::LeftButton);
        JournalWindow* journal = window->journalWindow();
        EXPECT_NE(journal, nullptr);
        return *journal;
    }
    // The column's texts from the top row down, as the table shows them.
    static QStringList column(const JournalWindow& journal, int column)
    {
        QStringList texts;
        const QAbstractItemModel* model = journal.table->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    static void select(JournalWindow& journal, const QString& number)
    {
        const QAbstractItemModel* model = journal.table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, JournalTableModel::Number).data().toString() == number) {
                journal.table->selectRow(row);
                return;
            }
        }
        ADD_FAILURE() << "no row of number " << number.toStdString();
    }

    // The window's texts as a German desktop shows them.
    const std::unique_ptr<QTranslator> german = installProgramTranslations(QLocale(QStringLiteral("de_DE")));
    QTemporaryDir folder;
    RecordingEngineHost host;
    QStringList errors;
    ErrorPresenter previousPresenter;
    std::unique_ptr<ReceiptWindow> window;
    const QString title = applicationTitle();
    std::vector<Receipt> previewed;
    int previewedPages = 0;
    std::function<void()> duringPreview;
};

} // namespace

// The button sits in the receipt window's free row above the date, whole, and opens the journal.
TEST_F(JournalWindowTest, TheJournalButtonFitsBesideTheDesignedControlsAndOpensTheJournal)
{
    const QPushButton* button = window->journalButton;
    EXPECT_EQ(button->parentWidget(), window->receiptGroup);
    EXPECT_GE(button->width(), button->sizeHint().width());
    EXPECT_EQ(button->geometry().right(), window->dateEdit->geometry().right());
    EXPECT_LT(button->geometry().bottom(), window->dateEdit->geometry().top());
    EXPECT_FALSE(button->geometry().intersects(window->placeDateLabel->geometry()));

    recordTheYear();
    // Alt+J does as a click, the button being outside the tab order; a mnemonic clicks once the
    // button's pressed look has shown.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_J, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->journalWindow() && window->journalWindow()->isVisible(); }));
    JournalWindow& journal = *window->journalWindow();
    EXPECT_EQ(journal.windowTitle(), QStringLiteral("Quittungsjournal"));
    EXPECT_EQ(journal.table->model()->rowCount(), 6);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // A click brings the same window back.
    journal.close();
    EXPECT_EQ(&openJournal(), &journal);
    EXPECT_TRUE(journal.isVisible());
}

TEST_F(JournalWindowTest, EachEntryShowsItsFieldsInTheUsersFormat)
{
    JournalEntry big = entry("1234", QDate(2026, 7, 3), "Muster GmbH", 123456789, "7.5", 9259259);
    JournalEntry refund = entry("1235", QDate(2026, 7, 4), "Muster GmbH", -10000, "19", -1900, "fehlgeschlagen");
    record({big, refund});
    JournalWindow& journal = openJournal();
    QStringList headers;
    for (int c = 0; c < JournalTableModel::ColumnCount; ++c)
        headers << journal.table->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, QString::fromUtf8("Nummer,Datum,Zahler,Zweck,Netto,MwSt-Satz,MwSt,Brutto,Status").split(u','));

    QStringList first;
    QStringList second;
    for (int c = 0; c < JournalTableModel::ColumnCount; ++c) {
        first << journal.table->model()->index(0, c).data().toString();
        second << journal.table->model()->index(1, c).data().toString();
    }
    EXPECT_EQ(first, (QStringList{"1234", "03.07.2026", "Muster GmbH", "Beratung / Muster GmbH", "1.234.567,89 €",
                         "7,5 %", "92.592,59 €", "1.327.160,48 €", "erstellt"}));
    EXPECT_EQ(second, (QStringList{"1235", "04.07.2026", "Muster GmbH", "Beratung / Muster GmbH", "-100,00 €", "19 %",
                          "-19,00 €", "-119,00 €", "fehlgeschlagen"}));
    // The cut-off purpose and the failure's reason are there in full.
    EXPECT_EQ(journal.table->model()->index(0, JournalTableModel::Purpose).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Beratung\r\nMuster GmbH"));
    EXPECT_EQ(journal.table->model()->index(1, JournalTableModel::State).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Die Vorlage fehlt."));
}

// Numbers sort as numbers (9 before 10 before 100), dates as dates across years, amounts by value.
TEST_F(JournalWindowTest, ColumnsSortByValue)
{
    recordTheYear();
    JournalWindow& journal = openJournal();
    const struct {
        JournalTableModel::Column column;
        Qt::SortOrder order;
        QStringList numbers;
    } cases[] = {
        {JournalTableModel::Number, Qt::AscendingOrder, {"9", "9", "10", "11", "12", "100"}},
        {JournalTableModel::Number, Qt::DescendingOrder, {"100", "12", "11", "10", "9", "9"}},
        {JournalTableModel::Date, Qt::AscendingOrder, {"100", "9", "9", "10", "11", "12"}},
        {JournalTableModel::Gross, Qt::AscendingOrder, {"10", "9", "11", "9", "100", "12"}},
        {JournalTableModel::VatRate, Qt::DescendingOrder, {"9", "11", "9", "12", "10", "100"}},
        {JournalTableModel::Payer, Qt::AscendingOrder, {"12", "10", "9", "11", "9", "100"}},
    };
    for (const auto& c : cases) {
        journal.table->sortByColumn(c.column, c.order);
        EXPECT_EQ(column(journal, JournalTableModel::Number), c.numbers) << c.column << ' ' << c.order;
    }
}

// The date range and the search text choose the entries; the totals are those of the shown ones:
// made receipts only, a number issued again by its latest entry.
TEST_F(JournalWindowTest, TheFilterChoosesTheEntriesAndTheTotalsFollowIt)
{
    recordTheYear();
    JournalWindow& journal = openJournal();
    journal.table->sortByColumn(JournalTableModel::Date, Qt::AscendingOrder);
    const struct {
        QDate from;
        QDate to;
        const char* text;
        QStringList numbers;
        // A receipt issued again under its number shows as replaced, while its later entry is shown.
        QStringList states;
        const char* totals;
    } cases[] = {
        {{}, {}, "", {"100", "9", "9", "10", "11", "12"},
            {"erstellt", "ersetzt", "erstellt", "erstellt", "fehlgeschlagen", "erstellt"},
            "Summe der erstellten Quittungen (4): Netto 3.753,56 € · MwSt 19 %: 1,90 € · MwSt 7,5 %: 187,50 € · "
            "MwSt 7 %: 0,63 € · MwSt 0 %: 0,00 € · MwSt gesamt 190,03 € · Brutto 3.943,59 €"},
        {QDate(2026, 1, 1), QDate(2026, 2, 3), "", {"9", "9", "10"}, {"ersetzt", "erstellt", "erstellt"},
            "Summe der erstellten Quittungen (2): Netto 19,00 € · MwSt 19 %: 1,90 € · MwSt 7 %: 0,63 € · "
            "MwSt gesamt 2,53 € · Brutto 21,53 €"},
        {QDate(2026, 1, 1), {}, "muster", {"9", "9", "11"}, {"ersetzt", "erstellt", "fehlgeschlagen"},
            "Summe der erstellten Quittungen (1): Netto 10,00 € · MwSt 19 %: 1,90 € · Brutto 11,90 €"},
        {{}, QDate(2026, 1, 15), "", {"100", "9"}, {"erstellt", "erstellt"},
            "Summe der erstellten Quittungen (2): Netto 2.234,56 € · MwSt 19 %: 190,00 € · MwSt 0 %: 0,00 € · "
            "MwSt gesamt 190,00 € · Brutto 2.424,56 €"},
        {{}, {}, "Nirgendwo", {}, {}, "Summe der erstellten Quittungen (0): Netto 0,00 € · Brutto 0,00 €"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.totals);
        journal.fromCheck->setChecked(c.from.isValid());
        if (c.from.isValid())
            journal.fromEdit->setDate(c.from);
        journal.toCheck->setChecked(c.to.isValid());
        if (c.to.isValid())
            journal.toEdit->setDate(c.to);
        journal.searchEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(column(journal, JournalTableModel::Number), c.numbers);
        EXPECT_EQ(column(journal, JournalTableModel::State), c.states);
        EXPECT_EQ(journal.totalsLabel->text(), QString::fromUtf8(c.totals));
        // The same totals as the journal's own for the same filter.
        const JournalTotals expected = Journal::totals(recorded(journal.filter()));
        EXPECT_EQ(journal.totals().grossCents, expected.grossCents);
        EXPECT_EQ(journal.totals().receipts, expected.receipts);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// What was recorded while the window was open shows when it is activated again or refreshed, and
// the selected entry stays selected.
TEST_F(JournalWindowTest, TheWindowReadsTheJournalAgainWhenActivatedOrRefreshed)
{
    JournalWindow& journal = openJournal();
    EXPECT_EQ(journal.table->model()->rowCount(), 0);
    EXPECT_TRUE(journal.hintLabel->isVisible());
    EXPECT_TRUE(journal.hintLabel->text().startsWith(QStringLiteral("Noch keine Quittung im Journal.")))
        << journal.hintLabel->text().toStdString();
    EXPECT_FALSE(journal.exportButton->isEnabled());

    record({entry("20", QDate(2026, 12, 1), "A", 100, "19", 19)});
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&journal, &activate);
    EXPECT_EQ(column(journal, JournalTableModel::Number), QStringList{"20"});
    EXPECT_FALSE(journal.hintLabel->isVisible());
    select(journal, QStringLiteral("20"));

    record({entry("21", QDate(2026, 12, 2), "B", 100, "19", 19)});
    QTest::mouseClick(journal.refreshButton, Qt::LeftButton);
    EXPECT_EQ(column(journal, JournalTableModel::Number), (QStringList{"20", "21"}));
    ASSERT_NE(journal.selectedEntry(), nullptr);
    EXPECT_EQ(journal.selectedEntry()->number, QStringLiteral("20"));
}

// "PDF öffnen" hands the entry's PDF to the desktop; an entry without one, or whose file is gone,
// is explained instead.
TEST_F(JournalWindowTest, OpeningThePdfHandsTheRecordedFileToTheDesktopOrSaysWhyNot)
{
    // The press writes the PDF and the JPEG file and enters both.
    makeReceipt(QStringLiteral("A"), QString(), 0, true, true);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    writeFile("JPG/31-01.12.2026-B.1.jpg", "jpeg");
    JournalEntry jpegOnly = entry("31", QDate(2026, 12, 1), "B", 100, "19", 19);
    jpegOnly.files = {{path("JPG/31-01.12.2026-B.1.jpg"), QString(64, u'0')}};
    JournalEntry gone = entry("32", QDate(2026, 12, 1), "C", 100, "19", 19);
    gone.files = {{path("PDF/32-01.12.2026-C.PDF"), QString(64, u'0')}};
    // Receipts of a program folder copied here from elsewhere: a file of the recorded name and
    // content in PDF/ is the receipt's; one of the name only is not.
    writeFile("PDF/33-01.12.2026-D.PDF", "%PDF-1.5 D");
    writeFile("PDF/34-01.12.2026-E.PDF", "%PDF-1.5 E, changed");
    JournalEntry copied = entry("33", QDate(2026, 12, 1), "D", 100, "19", 19);
    copied.files = {{QStringLiteral("/opt/quittung/PDF/33-01.12.2026-D.PDF"), Sha256::hex("%PDF-1.5 D")}};
    JournalEntry changed = entry("34", QDate(2026, 12, 1), "E", 100, "19", 19);
    changed.files = {{QStringLiteral("/opt/quittung/PDF/34-01.12.2026-E.PDF"), Sha256::hex("%PDF-1.5 E")}};
    record({jpegOnly, gone, copied, changed});
    JournalWindow& journal = openJournal();

    const struct {
        const char* number;
        QStringList opened;
        QStringList shown;
    } cases[] = {
        {"21", {path("PDF/21-10.12.2026-A.PDF")}, {}},
        {"31", {}, {title + QStringLiteral("|Zur Quittung 31 wurde keine PDF-Datei geschrieben.")}},
        {"32", {}, {title + QStringLiteral("|Die PDF-Datei der Quittung 32 ist nicht mehr vorhanden:\n")
                       + QDir::toNativeSeparators(path("PDF/32-01.12.2026-C.PDF"))}},
        {"33", {path("PDF/33-01.12.2026-D.PDF")}, {}},
        {"34", {}, {title + QStringLiteral("|Die PDF-Datei der Quittung 34 ist nicht mehr vorhanden:\n")
                       + QDir::toNativeSeparators(QStringLiteral("/opt/quittung/PDF/34-01.12.2026-E.PDF"))}},
    };
    for (const auto& c : cases) {
        host.opened.clear();
        host.shown.clear();
        select(journal, QString::fromLatin1(c.number));
        QTest::mouseClick(journal.openPdfButton, Qt::LeftButton);
        EXPECT_EQ(host.opened, c.opened) << c.number;
        EXPECT_EQ(host.shown, c.shown) << c.number;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// "Erneut anzeigen" prepares the recorded receipt from its template and shows it in the preview:
// nothing is written, no number taken and nothing recorded.
TEST_F(JournalWindowTest, ShowingAnEntryAgainPreviewsTheRecordedReceiptAndTakesNothing)
{
    // A receipt from the button, A4 with its copy and a PDF, entered by the press itself.
    makeReceipt(QStringLiteral("Zoë Ångström"), QStringLiteral("Miete\nJuli"), 3, true);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_EQ(recorded().size(), 1u);
    previewed.clear();
    JournalEntry own = entry("16", QDate(2026, 3, 3), "B", 1000, "7.5", 75);
    own.outputFormat = 0;
    ASSERT_TRUE(QFile::copy(path("Forms/QuittungA4.Dat"), path("Eigene.Dat")));
    own.templateFile = path("Eigene.Dat");
    own.templateSha256 = fileSha256(own.templateFile);
    record({own});
    const QByteArray settings = readFile(path("Settings.ini"));
    const QStringList pdfs = QDir(path("PDF")).entryList(QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    JournalWindow& journal = openJournal();

    select(journal, QStringLiteral("21"));
    // While the preview is up, neither the entry again nor the receipt button starts another run.
    duringPreview = [&] {
        journal.showAgain();
        window->createReceipt();
    };
    QTest::mouseClick(journal.showAgainButton, Qt::LeftButton);
    ASSERT_EQ(previewed.size(), 1u);
    const Receipt& shown = previewed.back();
    EXPECT_EQ(shown.number, QStringLiteral("21"));
    EXPECT_EQ(shown.place, QStringLiteral("Berlin"));
    EXPECT_EQ(shown.date, kNow.date());
    EXPECT_EQ(shown.payer, QStringLiteral("Zoë Ångström"));
    EXPECT_EQ(shown.purpose, QStringLiteral("Miete\r\nJuli"));
    EXPECT_EQ(shown.netCents, 8403);
    EXPECT_EQ(shown.grossCents, 10000);
    EXPECT_EQ(shown.vatRateText, QStringLiteral("19"));
    EXPECT_EQ(shown.outputFormat, 3);
    EXPECT_EQ(previewedPages, 2) << "the format's copy shows as it did";

    // A template of its own shows every page it has; the rate keeps its decimals.
    select(journal, QStringLiteral("16"));
    QTest::mouseClick(journal.showAgainButton, Qt::LeftButton);
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(previewed.back().templateFile, path("Eigene.Dat"));
    EXPECT_EQ(previewed.back().vatRateText, QStringLiteral("7,5"));
    EXPECT_DOUBLE_EQ(previewed.back().vatRate, 7.5);

    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    EXPECT_EQ(readFile(path("Settings.ini")), settings);
    EXPECT_EQ(recorded().size(), 2u);
    EXPECT_EQ(QDir(path("PDF")).entryList(QDir::Files), pdfs);
    EXPECT_TRUE(QDir(path("JPG")).isEmpty());
    window.reset();
    EXPECT_EQ(storedReceiptCounter(folder.path()), 21) << "the counter stays at the receipt made";
}

// A template changed since is shown only when the user agrees; a template that is gone cannot show.
TEST_F(JournalWindowTest, AChangedOrMissingTemplateIsToldBeforeTheReceiptIsShownAgain)
{
    ASSERT_TRUE(QFile::copy(path("Forms/Quittung.Dat"), path("Eigene.Dat")));
    JournalEntry own = entry("16", QDate(2026, 3, 3), "B", 1000, "19", 190);
    own.templateFile = path("Eigene.Dat");
    own.templateSha256 = fileSha256(own.templateFile);
    record({own});
    JournalWindow& journal = openJournal();
    select(journal, QStringLiteral("16"));
    const QString shownName = QDir::toNativeSeparators(own.templateFile);

    QFile changed(own.templateFile);
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("\r\n");
    changed.close();
    const QString question = title + QStringLiteral("|Die Vorlage %1 wurde geändert, seit die Quittung 16 erstellt "
                                            "wurde. Die Vorschau zeigt die Quittung mit der heutigen Vorlage; sie "
                                            "kann anders aussehen als die ausgestellte Quittung.\n\nTrotzdem anzeigen?")
                                 .arg(shownName);
    for (const bool answer : {false, true}) {
        host.shown.clear();
        host.answer = answer;
        QTest::mouseClick(journal.showAgainButton, Qt::LeftButton);
        EXPECT_EQ(host.shown, QStringList{question});
        EXPECT_EQ(previewed.size(), answer ? 1u : 0u);
    }

    ASSERT_TRUE(QFile::remove(own.templateFile));
    host.shown.clear();
    QTest::mouseClick(journal.showAgainButton, Qt::LeftButton);
    EXPECT_EQ(host.shown, QStringList{title + QStringLiteral("|Die Vorlage %1, aus der die Quittung 16 erstellt "
                                                     "wurde, ist nicht mehr vorhanden. Die Quittung kann nicht wieder "
                                                     "angezeigt werden.")
                                          .arg(shownName)});
    EXPECT_EQ(previewed.size(), 1u);

    // A program folder copied here keeps the old folder's names in its journal: the template of the
    // recorded name and content in Forms/ is the receipt's, and it is its output format's.
    JournalEntry copied = entry("17", QDate(2026, 3, 4), "C", 1000, "19", 190);
    copied.outputFormat = 3;
    copied.templateFile = QStringLiteral("/opt/quittung/Forms/QuittungA4.Dat");
    copied.templateSha256 = fileSha256(path("Forms/QuittungA4.Dat"));
    record({copied});
    journal.refresh();
    select(journal, QStringLiteral("17"));
    host.shown.clear();
    QTest::mouseClick(journal.showAgainButton, Qt::LeftButton);
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_TRUE(previewed.back().templateFile.isEmpty()) << previewed.back().templateFile.toStdString();
    EXPECT_EQ(previewedPages, 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The CSV export proposes Journal.csv in the program folder and writes what the journal gives for
// the shown entries: a byte-order mark, a header line, semicolons, German amounts.
TEST_F(JournalWindowTest, TheCsvExportWritesTheShownEntries)
{
    recordTheYear();
    JournalWindow& journal = openJournal();
    journal.fromCheck->setChecked(true);
    journal.fromEdit->setDate(QDate(2026, 2, 1));
    QString proposed;
    const QString target = path("export/Journal Februar.csv");
    ASSERT_TRUE(QDir().mkpath(path("export")));
    journal.setCsvFileQuestion([&](QWidget* owner, const QString& name) {
        EXPECT_EQ(owner, &journal);
        proposed = name;
        return target;
    });
    QTest::mouseClick(journal.exportButton, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(proposed, folder.path() + QStringLiteral("/Journal.csv"));

    const QByteArray csv = readFile(target);
    EXPECT_EQ(csv, Journal::csv(recorded(journal.filter())));
    const JournalCsv read(csv);
    ASSERT_TRUE(read.byteOrderMark);
    ASSERT_EQ(read.rows.size(), 4u) << "a header and the three entries from February";
    const auto field = [&read](int row, const char* name) { return read.field(std::size_t(row), name); };
    const QStringList numbers{field(1, "Nummer"), field(2, "Nummer"), field(3, "Nummer")};
    EXPECT_EQ(numbers, (QStringList{"10", "11", "12"}));
    EXPECT_EQ(field(1, "Von"), QStringLiteral("Bäckerei Klein"));
    EXPECT_EQ(field(1, "Für"), QStringLiteral("Beratung\r\nBäckerei Klein"));
    EXPECT_EQ(field(3, "Datum"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(field(3, "Netto"), QStringLiteral("2500,00"));
    EXPECT_EQ(field(3, "Brutto"), QStringLiteral("2687,50"));
    EXPECT_EQ(field(2, "Status"), QStringLiteral("fehlgeschlagen"));

    // A file that cannot be written is told, and nothing is left of it.
    const QString unwritable = path("fehlt/Journal.csv");
    journal.setCsvFileQuestion([&](QWidget*, const QString&) { return unwritable; });
    QTest::mouseClick(journal.exportButton, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: ").arg(unwritable)))
        << errors[0].toStdString();
    EXPECT_FALSE(QDir(path("fehlt")).exists());

    // Cancelling the dialog writes nothing.
    ASSERT_TRUE(QFile::remove(target));
    journal.setCsvFileQuestion([](QWidget*, const QString&) { return QString(); });
    QTest::mouseClick(journal.exportButton, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(target));
}

// A journal that is damaged, not the program's or of a newer program is told in its own words
// instead of a table, and stays byte for byte as it was.
TEST_F(JournalWindowTest, ADamagedForeignOrNewerJournalShowsWhyAndStaysAsItWas)
{
    const QString journalFile = Journal::fileName(folder.path());
    const auto sqlite = [&](const char* statements) { sql(journalFile, statements); };
    QByteArray sqliteHeader("SQLite format 3");
    sqliteHeader.append('\0');
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"not a database", [&] { writeFile("Journal.db", QByteArray(4096, 'x')); }},
        {"cut database", [&] { writeFile("Journal.db", sqliteHeader + QByteArray(84, '\x01')); }},
        {"another program's database", [&] { sqlite("CREATE TABLE kunden (name TEXT); INSERT INTO kunden VALUES ('A');"); }},
        {"a newer journal", [&] {
             record({entry("20", QDate(2026, 12, 1), "A", 100, "19", 19)});
             sqlite("PRAGMA user_version = 99;");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(journalFile);
        c.make();
        const QByteArray content = readFile(journalFile);
        QString expected;
        try {
            Journal::openForReading(folder.path());
        } catch (const JournalError& error) {
            expected = error.message();
        }
        ASSERT_FALSE(expected.isEmpty()) << "the journal refuses the file";
        JournalWindow& journal = openJournal();
        journal.refresh();
        EXPECT_EQ(journal.journalFault(), expected);
        EXPECT_EQ(journal.pages->currentWidget(), journal.faultLabel);
        EXPECT_EQ(journal.faultLabel->text(), expected);
        EXPECT_FALSE(journal.hintLabel->isVisible());
        EXPECT_FALSE(journal.exportButton->isEnabled());
        EXPECT_TRUE(journal.totalsLabel->text().isEmpty());
        EXPECT_EQ(readFile(journalFile), content);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
}
