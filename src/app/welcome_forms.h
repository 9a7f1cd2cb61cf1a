#pragma once
// The welcome screens with the release notes: WelcomeForm (Factory, Agents and Engineering
// test editions, notes file "Welcome.Notes.Brevant") and SkarvikWelcomeForm (notes file
// "Welcome.Notes.Brevant.VR"). The notes are HTML. While a welcome screen is open it swallows
// every key; checking "&Do not show this screen in future" and closing writes "ShowWelcome"
// as "False".

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace brevant {

class ConfigurationStore;

inline constexpr const char* kWelcomeNotesFile = "Welcome.Notes.Brevant";
inline constexpr const char* kSkarvikWelcomeNotesFile = "Welcome.Notes.Brevant.VR";

class WelcomeWindow : public QDialog {
    Q_OBJECT
public:
    ~WelcomeWindow() override;

    // The colour of the heading, a colour number (the splash screen's GetTextColour).
    void SetWelcomeColour(int colourCode) { m_welcomeColour = colourCode; }
    int WelcomeColour() const { return m_welcomeColour; }

    // Loads the window: icon, caption, pictures, the heading and the notes file of the program
    // folder. False when the notes file cannot be opened: the window is then not to be shown.
    bool Load(const QString& programFolder);

    QTextEdit* rtfWelcome() const { return m_rtfWelcome; }
    QCheckBox* chkWelcome() const { return m_chkWelcome; }
    QPushButton* cmdClose() const { return m_cmdClose; }
    // The picture shown (1 to 4) for the display's colour depth.
    int PictureNumber() const { return m_pictureNumber; }

public slots:
    void done(int result) override;

protected:
    // configuration: where "ShowWelcome" is written; none writes nothing.
    WelcomeWindow(const char* notesFile, ConfigurationStore* configuration, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual QString Caption() const = 0;
    virtual void PlacePictures(int pictureNumber) = 0;
    virtual void Loaded() {}
    virtual void Unloaded() {}

    QTextEdit* m_rtfWelcome;
    QCheckBox* m_chkWelcome;
    QPushButton* m_cmdClose;

private:
    const char* m_notesFile;
    ConfigurationStore* m_configuration;
    int m_welcomeColour = 0;
    int m_pictureNumber = 4;
};

class WelcomeForm : public WelcomeWindow {
    Q_OBJECT
public:
    explicit WelcomeForm(ConfigurationStore* configuration, QWidget* parent = nullptr);

protected:
    QString Caption() const override;
    void PlacePictures(int pictureNumber) override;
    // The operator reads the notes with the normal pointer.
    void Loaded() override;
    // Start-up goes on to load the main form: the hourglass.
    void Unloaded() override;
};

class SkarvikWelcomeForm : public WelcomeWindow {
    Q_OBJECT
public:
    explicit SkarvikWelcomeForm(ConfigurationStore* configuration, QWidget* parent = nullptr);

protected:
    QString Caption() const override;
    void PlacePictures(int pictureNumber) override;
};

// The welcome screen of the edition, not loaded yet.
WelcomeWindow* ChooseWelcomeScreen(int edition, ConfigurationStore* configuration, QWidget* parent = nullptr);

} // namespace brevant
