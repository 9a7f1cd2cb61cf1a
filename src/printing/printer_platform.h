#pragma once
// The platform's printers on Linux: the print service's (CUPS) list of installed printers and
// its default destination, and the one current printer, a QPrinter on a CUPS queue, with the
// drawing state the program keeps on it and the print document open on it.
//
// A stopped print service makes Qt fall back silently to PDF output with an empty printer name,
// and a QPrinter made while the service ran still "prints" after it stopped (the job is lost
// without a word). So the current printer only counts as available while the service lists it;
// the list is read again when it is more than a second old, and always before a document is
// started or handed over.

#include "printing/printer_description.h"

#include <QPainter>
#include <QRectF>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace brevant {

struct InstalledPrinter : PrinterIdentity {
    bool isDefault = false;
};

// One answer of the print service: its printers in its own order and its default.
struct PrinterList {
    bool serviceAnswered = false;
    std::vector<InstalledPrinter> printers;
    int defaultIndex = -1;

    std::vector<PrinterIdentity> Identities() const;
    int IndexOf(const std::string& device) const;
};

// Reads the list from CUPS: device = queue name ("queue/instance" for an instance), driver =
// the queue's make and model, port = its device URI (the printer URI when the service gives no
// device URI, as for a remote queue).
PrinterList ReadInstalledPrinters();

// A failed printer request: a platform-style error number and its description.
struct PrinterFailure {
    int number = 0;
    std::string description;
};

namespace printer_error {
inline constexpr int InvalidCall = 5;            // invalid argument (a scale mode that does not exist)
inline constexpr int InvalidValue = 380;         // a property value the printer does not take
inline constexpr int NotWithinPage = 396;        // page set-up changed while a document is open
inline constexpr int PrinterError = 482;         // the document could not be started or handed over
inline constexpr int NoPrinterInformation = 484; // no printer, or the print service does not list it
} // namespace printer_error

// The state the program keeps on the current printer; a newly current printer starts with
// the defaults (twips, copy pen, one-pixel lines, transparent text).
struct PrinterDrawState {
    std::int16_t scaleMode = 1;
    float userScaleWidth = 0; // the scale of mode 0 (user-defined)
    float userScaleHeight = 0;
    std::int16_t drawMode = 13;
    std::int16_t drawWidth = 1;
    bool fontTransparent = true;
    std::int16_t printQuality = 0; // 0: never set, the printer's resolution answers
};

class PrinterPlatform {
public:
    PrinterPlatform(); // the print service's default printer is current
    ~PrinterPlatform();
    PrinterPlatform(const PrinterPlatform&) = delete;
    PrinterPlatform& operator=(const PrinterPlatform&) = delete;

    // The installed printers, read again when the last reading is more than a second old or
    // when reread is true. While TrackDefault is on and no document is open, a change of the
    // service's default makes the new default current.
    const PrinterList& Installed(bool reread = false);

    // Makes the named installed printer current (a fresh printer with the default drawing
    // state); a document still open on the old printer is handed over first. False when the
    // service does not list it.
    bool MakeCurrent(const std::string& device);

    // True when the current printer can take requests: it is a queue the service still lists.
    bool Available(PrinterFailure& failure, bool reread = false);

    // Follow the service's default printer: it becomes current when tracking is switched on,
    // and again whenever the default changes (not while a document is open: then at the next
    // look after it).
    bool TrackDefault() const { return m_trackDefault; }
    void SetTrackDefault(bool on);

    QPrinter& Printer() { return *m_printer; }
    // Device, driver and port of the current printer as last listed; all empty without one.
    const PrinterIdentity& Identity() const { return m_identity; }
    PrinterDrawState& DrawState() { return m_draw; }

    // ----- Geometry of the current printer ---------------------------------------------------
    double Resolution() const; // device pixels per inch
    double SheetWidthTwips() const;
    double SheetHeightTwips() const;
    double PrintableWidthTwips() const;
    double PrintableHeightTwips() const;
    // The printable area in the painter's coordinates (device pixels, origin at its top left).
    QRectF PrintableAreaPixels() const;

    // ----- The print document ----------------------------------------------------------------
    bool DocumentOpen() const { return m_painter && m_painter->isActive(); }
    // The painter of the open document; starts one when none is open (false and a failure when
    // the printer cannot print) and carries out a page break that NewPage left pending.
    QPainter* BeginOrContinue(PrinterFailure& failure);
    // Ends the current page: the next drawing starts a new one, so a page break directly
    // followed by the end of the document leaves no empty page. Starts the document (with an
    // empty first page) when none is open.
    bool NewPage(PrinterFailure& failure);
    // Hands the document to the print service; fails (document kept open) when the service
    // does not list the printer now, so a retry can still hand it over.
    bool EndDocument(PrinterFailure& failure);
    // Closes the document without a retry: what the service does not take is lost.
    void DropDocument();

private:
    void ResetDrawState();
    void FollowDefault();
    static PrinterFailure Unavailable(const char* why);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    PrinterIdentity m_identity;
    PrinterDrawState m_draw;
    PrinterList m_list;
    std::chrono::steady_clock::time_point m_listRead{};
    bool m_listValid = false;
    int m_pageBreaksPending = 0;
    bool m_trackDefault = false;
    std::string m_followedDefault;
};

// The program's one platform printer, made on first use.
PrinterPlatform& ThePrinterPlatform();

} // namespace brevant
