/*
 * Runs the built launcher as a child process and judges it by its exit code and output. For the
 * good case a helper waits until the output reports the window, sends SIGTERM and returns the exit
 * code, or a negative number that tells which step failed. Two tests copy the executable alone
 * into a temporary folder, where the library beside it is missing or broken, and the last one
 * takes the display variables away.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {
QProcessEnvironment offscreenEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs the program until it reports its window, then closes the window the way the desktop does on
// log-out (SIGTERM) and returns the exit code.
int runUntilWindowShownThenClose(QProcess& program, QString* output) {
    // Merged, so that the report is found whichever stream it is written to.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start();
    if (!program.waitForStarted(10000))
        return -100;
    QByteArray seen;
    // Gathers the output, since the text may arrive split over several reads. The 20 seconds apply
    // to each wait and not to the whole loop.
    while (!seen.contains("root window shown")) {
        if (!program.waitForReadyRead(20000))
            break;
        seen += program.readAll();
    }
    *output = QString::fromUtf8(seen);
    if (!seen.contains("root window shown"))
        return -101;
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    program.waitForFinished(20000);
    *output += QString::fromUtf8(program.readAll());
    // Zero needs a launcher that handles the signal and ends by itself. A process killed by
    // SIGTERM counts as a crash exit and gives -102.
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -102;
}
} // namespace

TEST(LauncherTest, LoadsTheLibraryBesideItselfShowsTheWindowAndExitsCleanly) {
    QTemporaryDir elsewhere; // the working folder must not matter
    QProcess program;
    program.setProgram(QStringLiteral(LAUNCHER_EXECUTABLE));
    program.setWorkingDirectory(elsewhere.path());
    program.setProcessEnvironment(offscreenEnvironment());
    QString output;
    EXPECT_EQ(runUntilWindowShownThenClose(program, &output), 0) << output.toStdString();
}

TEST(LauncherTest, MissingLibraryGivesAMessageAndExitCodeOne) {
    QTemporaryDir folder;
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("tembro_retail_erp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LAUNCHER_EXECUTABLE), copy));
    // The copy needs the execute right to be started.
    QFile(copy).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);

    // The real library in the working folder must not be picked up either.
    QProcess program;
    program.setProgram(copy);
    program.setWorkingDirectory(QFileInfo(QStringLiteral(LAUNCHER_EXECUTABLE)).path());
    program.setProcessEnvironment(offscreenEnvironment());
    program.start();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 1);
    const QString error = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("cannot load the application library"))) << error.toStdString();
}

TEST(LauncherTest, BrokenLibraryGivesAMessageAndExitCodeOne) {
    QTemporaryDir folder;
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("tembro_retail_erp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LAUNCHER_EXECUTABLE), copy));
    QFile(copy).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    QDir(folder.path()).mkdir(QStringLiteral("data"));
    QFile broken(QDir(folder.path()).filePath(QStringLiteral("data/app.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a shared library");
    // Closed before the start so that the bytes are in the file when the launcher reads it.
    broken.close();

    QProcess program;
    program.setProgram(copy);
    program.start();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_FALSE(program.readAllStandardError().isEmpty());
}

TEST(LauncherTest, NoDisplayIsReportedClearly) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three must go: an offscreen platform set from outside would need no display, and either
    // of the other two could lead to a real one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess program;
    program.setProgram(QStringLiteral(LAUNCHER_EXECUTABLE));
    program.setProcessEnvironment(env);
    program.start();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains("needs a graphical display"));
}
