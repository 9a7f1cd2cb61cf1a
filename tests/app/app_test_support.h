#pragma once
// What the application tests stand on: a program folder of their own with the shipped data
// files, pseudo-terminals standing in for the pen's serial ports, a watcher that answers the
// modal windows start-up opens, and a main() that runs the tests offscreen, optionally with a
// CUPS scheduler of their own.

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brevant::test {

// A pair of connected pseudo-terminals made by socat; the program opens one end through its
// port map. The links live in a folder of the pair's own.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    bool Ready() const { return m_ready; }
    QString DeviceA() const { return m_folder.filePath(QStringLiteral("ttyA")); }
    QString DeviceB() const { return m_folder.filePath(QStringLiteral("ttyB")); }

private:
    QTemporaryDir m_folder;
    QProcess m_socat;
    bool m_ready = false;
};

// A program folder: the data files, the release notes and (when asked) the user manual, with a
// "BREVANT.INI" that maps the pen ports away from the machine's real serial ports.
class TestProgramFolder {
public:
    enum Contents { Data = 1, Notes = 2, Manual = 4, All = 7 };
    explicit TestProgramFolder(int contents = All);
    QString Path() const { return m_folder.path(); }
    std::string PathStd() const { return m_folder.path().toStdString(); }
    QString File(const QString& name) const { return m_folder.filePath(name); }
    QString IniPath() const { return File(QStringLiteral("BREVANT.INI")); }
    // Adds lines to "BREVANT.INI" as they are.
    void AppendIni(const QString& text);
    QString IniText() const;
    // Maps port n (1-4) to a device, the rest to paths that do not exist.
    void MapPorts(const QStringList& devices);
    bool Remove(const QString& name);

private:
    QTemporaryDir m_folder;
};

// Where the repository's shipped files are.
QString SourceFile(const QString& relative);
// The user manual as the build made it.
QString BuiltManual();

// Watches for windows that show and answers them with the action given for their object name
// (the window is passed in); records the names in the order they were first seen.
class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(QObject* parent = nullptr);
    void On(const QString& objectName, std::function<void(QWidget*)> action);
    const QStringList& Seen() const { return m_seen; }
    // Looks at the windows now (it also looks every 10 ms).
    void Poll();
    // The windows shown now count as seen before: neither recorded nor answered.
    void Baseline();

private:
    QTimer m_timer;
    QStringList m_seen;
    std::vector<std::pair<QString, std::function<void(QWidget*)>>> m_actions;
    std::vector<QPointer<QWidget>> m_handled;
};

// Top-level windows that are visible now (their object names).
QStringList VisibleWindows();

// A program that records its arguments, one per line, in the file named by its first line of
// configuration, and then waits until it is asked to end (which it records too). stubborn:
// it ignores the request to end.
QString WriteStubViewer(const QString& folder, const QString& recordFile, bool stubborn = false);
// A desktop (XDG folders) whose default application for PDF files is the given program.
struct StubDesktop {
    QString configHome, dataHome;
};
StubDesktop WriteStubDesktop(const QString& folder, const QString& program);

// Set by the test main: the CUPS scheduler of the test program, when it could start one.
bool PrivateCupsRunning();
// lpadmin against that scheduler.
bool CupsAdmin(const QStringList& arguments);

} // namespace brevant::test
