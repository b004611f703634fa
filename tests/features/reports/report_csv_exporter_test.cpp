/*
 * Checks CSV export at two levels: the text convertToCsv makes from cells and rows in memory, and
 * the file exportAndOpen writes to the documents folder and then hands to the file launcher. The
 * fixture fixes the clock and puts a recording launcher in the platform's place for one, so the
 * file's name, its generation time and the request to open it can be compared exactly.
 */
#include "core/platform/platform.h"
#include "core/platform/private_files.h"
#include "features/reports/data/report_csv_exporter.h"
#include "support/file_mode.h"
#include "support/platform_fixture.h"
#include "support/recording_file_launcher.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
class ReportCsvExporterTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // The platform is handed the address of a member of this fixture, so TearDown has to take
        // it back before the fixture is destroyed.
        Platform::setFileLauncher(&launcher);
        // Both the file name's millisecond stamp and the Generated At line come from this time.
        // Its single-digit hour, minute and second also show the zero padding, as 09:05:07.
        clock.setNow(QDateTime(QDate(2025, 5, 15), QTime(9, 5, 7)));
    }
    void TearDown() override {
        Platform::setFileLauncher(nullptr);
        PlatformFixture::TearDown();
    }

    // A file that can't be opened reads as empty bytes, so a comparison with expected text fails
    // instead of the helper.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    RecordingFileLauncher launcher;
};
} // namespace

TEST(ReportCsvExporterCellTest, CellsAreQuotedOnlyWhenNeededAndFormulaTextIsDefused) {
    struct Case {
        const char* name;
        ReportCsvCell cell;
        const char* csv;
    };
    // A default-constructed cell is written as a pair of quotes, but empty text as nothing at all.
    // The apostrophe depends on type as well as on the first character: the text "-2+3" gets one,
    // while the number -3.5 and a lone dash don't. It is put inside the quotes when a cell needs
    // both, so =A1,B1 becomes "'=A1,B1".
    const QList<Case> cases{
        {"plain", "Asha Stores", "Asha Stores"},
        {"comma", "Asha, Stores", "\"Asha, Stores\""},
        {"quote", "Asha \"A\" Stores", "\"Asha \"\"A\"\" Stores\""},
        {"line feed", "two\nlines", "\"two\nlines\""},
        {"missing", ReportCsvCell(), "\"\""},
        {"empty text", "", ""},
        {"zero", 0.0, "0.0"},
        {"whole amount", 1500.0, "1500.0"},
        {"cents", 12.35, "12.35"},
        {"negative amount", -3.5, "-3.5"},
        {"count", qint64(42), "42"},
        {"fixed dash", "-", "-"},
        {"formula", "=SUM(A1:A2)", "'=SUM(A1:A2)"},
        {"plus", "+91 98000", "'+91 98000"},
        {"minus", "-2+3", "'-2+3"},
        {"at", "@cmd", "'@cmd"},
        {"tab", "\tx", "'\tx"},
        {"carriage return", "\rx", "\"'\rx\""},
        {"formula with comma", "=A1,B1", "\"'=A1,B1\""},
        {"sign inside", "A-1", "A-1"},
    };
    // Each case is a table of one row with one cell, and a row ends with a line feed, even the
    // last.
    for (const Case& c : cases)
        EXPECT_EQ(ReportCsvExporter::convertToCsv({{c.cell}}), QString::fromUtf8(c.csv) + u'\n') << c.name;
}

TEST(ReportCsvExporterCellTest, RowsJoinWithCommasAndAnEmptyRowIsAnEmptyLine) {
    // The row without cells still adds its line feed, which leaves a blank line between the other
    // two.
    EXPECT_EQ(ReportCsvExporter::convertToCsv({{"a", 1.0, qint64(2)}, {}, {"b"}}),
              QStringLiteral("a,1.0,2\n\nb\n"));
    // No rows give no text, not a single line feed.
    EXPECT_EQ(ReportCsvExporter::convertToCsv({}), QString());
}

TEST_F(ReportCsvExporterTest, WritesThePreambleAndTheTableToANewFileAndOpensIt) {
    // The title has a slash and a space, which both turn into underscores in the file name, while
    // the title line inside the file keeps them.
    const ReportCsvExportResult result = ReportCsvExporter::exportAndOpen(
        QStringLiteral("A/B Report"), {QStringLiteral("Asha Stores"), QStringLiteral("10AAAPL1234C1ZV")},
        QStringLiteral("2025-05-01 to 2025-05-31"),
        {QStringLiteral("Customer Name"), QStringLiteral("Taxable Value (₹)")},
        {{"Mehta, Traders", 1500.0}, {"Asha", 0.0}});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    const QString expectedPath = QDir(folders.documents())
                                     .filePath(QStringLiteral("A_B_Report_") +
                                               QString::number(clock.nowMs()) + QStringLiteral(".csv"));
    EXPECT_EQ(result.filePath, expectedPath);
    EXPECT_EQ(result.message, QStringLiteral("Report exported and opened successfully."));
    EXPECT_EQ(launcher.opened(), QStringList{expectedPath});
    EXPECT_EQ(launcher.openedExisting(), QList<bool>{true});
    // Customers' names and GSTINs: the owner's alone, as the shop's own files are.
    EXPECT_EQ(fileMode(expectedPath), PrivateFiles::kFile);
    // A byte-order mark first, so a spreadsheet reads the file as UTF-8.
    EXPECT_EQ(contents(expectedPath), "\xEF\xBB\xBF" + QStringLiteral("Tembro Razado RUR\n"
                                                                      "A/B Report\n"
                                                                      "Business: Asha Stores\n"
                                                                      "GSTIN: 10AAAPL1234C1ZV\n"
                                                                      "Period: 2025-05-01 to 2025-05-31\n"
                                                                      "Generated At: 2025-05-15 09:05:07\n"
                                                                      "\n"
                                                                      "Customer Name,Taxable Value (₹)\n"
                                                                      "\"Mehta, Traders\",1500.0\n"
                                                                      "Asha,0.0\n")
                                                           .toUtf8());
}

TEST_F(ReportCsvExporterTest, AFileThatCouldNotBeOpenedIsStillSavedAndAnUnwritableFolderFails) {
    // Failing to open the file changes only the message: the export still counts as a success and
    // returns the path.
    launcher.setFailing(true);
    // No business details, no period and no rows: the export has to cope with a table that is only
    // a header.
    const ReportCsvExportResult saved = ReportCsvExporter::exportAndOpen(
        QStringLiteral("GST Summary"), {}, QString(), {QStringLiteral("Item")}, {});
    EXPECT_TRUE(saved.success);
    EXPECT_TRUE(saved.filePath.endsWith(QStringLiteral("/GST_Summary_") + QString::number(clock.nowMs()) +
                                        QStringLiteral(".csv")));
    EXPECT_EQ(saved.message, QStringLiteral("Report saved to ") + saved.filePath);
    EXPECT_TRUE(QFile::exists(saved.filePath));

    // A plain file where the documents folder should be.
    QDir().mkpath(QFileInfo(folders.documents()).path());
    // The folder holds the first export, so it is removed with its contents before a plain file
    // can take its path.
    QDir(folders.documents()).removeRecursively();
    QFile blocker(folders.documents());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With the launcher working again, the second failure has to come from the blocked folder.
    launcher.setFailing(false);
    const ReportCsvExportResult failed = ReportCsvExporter::exportAndOpen(
        QStringLiteral("GST Summary"), {}, QString(), {QStringLiteral("Item")}, {});
    EXPECT_FALSE(failed.success);
    EXPECT_TRUE(failed.filePath.isEmpty());
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Failed to export report to CSV: ")));
    // The count covers both exports, so the failed write must not add a request to open anything.
    EXPECT_EQ(launcher.opened().size(), 1);
}
