#pragma once
// The rules of the print preview and the document selection that need no window: which
// documents an edition offers, the preview's list of pages, the zoom steps and the texts of the
// status bar and the progress window.

#include <array>
#include <string>

namespace brevant {

// Highest document number an edition offers: 4 in the Agents and Skarvik editions (no factory
// record), 5 in the Factory and Engineering test editions.
int HighestDocument(int edition);

// The documents chosen for the preview. Page n is the n-th chosen document in the order of the
// document numbers; the copies of the owner form are one page.
class PreviewPages {
public:
    // Nothing chosen.
    void ResetPrintTypes();
    // Adds document 1-5 (other numbers are ignored).
    void SelectPrintType(int documentType);

    bool Empty() const { return m_types[0] != 0; }
    bool Selected(int documentType) const;
    // Document of page n, counting the chosen documents up to highest; 0 when there is none.
    // An empty list gives document 0 for every page.
    int DocumentOfPage(int page, int highest) const;

private:
    // Element 0 is -1 while nothing is chosen, else 0; element t is -1 when document t is chosen.
    std::array<int, 6> m_types{-1, 0, 0, 0, 0, 0};
};

// ----- Zoom (percent) -----------------------------------------------------------------------

inline constexpr double kZoomStep = 12.5;
inline constexpr double kZoomMinimum = 50;
inline constexpr double kZoomMaximum = 500;
// The margin of the canvas around the paper on each side, in twips.
inline constexpr double kPaperMarginTwips = 2000;

struct ZoomChange {
    double zoom;
    bool beep; // the zoom could not change: it stays as it was
};
// One step in: below 50 % straight to 50 %; past 500 % refused.
ZoomChange ZoomIn(double zoom);
// One step out; below 50 % refused.
ZoomChange ZoomOut(double zoom);
// The zoom that shows the whole paper and its margins in the window (all lengths in twips):
// across for a landscape sheet, down for a portrait one.
double FullPageZoom(double windowWidth, double windowHeight, double pageWidth, double pageHeight);

// ----- Texts --------------------------------------------------------------------------------

// Panel 5: the zoom with one decimal and a percent sign, "56.0%".
std::string ZoomText(double zoom);
// Panel 4: "Page 2"; empty for page 0.
std::string PageText(int page);
// Panel 2: "Previewing Registration Form " or, for copy 2 of the owner form while it prints,
// "Printing Registration Form, Copy 2 ". copy 0: no copy number.
std::string ActivityText(bool printing, int documentType, int copy = 0);
// Panel 1: "Page Size : " and the paper's name; empty without a printer.
std::string PaperPanelText(bool printerAvailable, const std::string& paperName);
// What the progress window says it prints: "Warranty and Labels", "Owner Registration Form Copy #2".
std::string ProgressDocumentText(int documentType, int copy);

} // namespace brevant
