#pragma once
// One copy of a program at a time. The first copy takes a lock file and listens on a local
// socket beside it; a second copy finds the lock taken, asks the first copy over the socket to
// bring its main window to the front, and ends without showing anything. A lock left by a
// copy that died is taken over (the lock file records the holder's process).

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace brevant {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key: names the program (for example "brevant-agents" and its folder); folder: where the
    // lock file and the socket live (the user's runtime folder unless a test says otherwise).
    explicit SingleInstance(const QString& key, const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy: the lock is held and the socket listens.
    bool TryBecomeFirst();
    // The second copy: asks the first to come to the front. False when it could not be
    // reached within timeoutMs (the request is then dropped, as is a window not found).
    bool AskFirstToActivate(int timeoutMs = 3000);

    QString LockFilePath() const;
    QString SocketPath() const;

signals:
    // A second copy asked for the first copy's window.
    void activationRequested();

private:
    void OnConnection();

    QString m_key;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

// The key of a program: its name and a short hash of its folder, so that two installed
// copies in different folders do not stand in each other's way.
QString SingleInstanceKey(const QString& programName, const QString& programFolder);

// Brings the visible top-level window whose caption is title to the front; false when there
// is none.
bool BringWindowToFront(const QString& title);

} // namespace brevant
